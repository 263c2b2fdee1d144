#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ui/FlxUIGroup.hpp"

class FlxUIInputText;
class FlxUITypedButton;

// A number with a plus and a minus button: each click moves it by the step, kept within
// [min, max], and raises "change_numeric_stepper" (data: the value). The number may also be typed
// into its field: it is taken when the user confirms it (Enter) or leaves the field, kept within
// the range, and raises the same event when it changed the value; text that starts with no number
// leaves the value as it was. Setting the value from code clamps it and raises nothing.
class FlxUINumericStepper : public FlxUIGroup {
public:
    static inline const std::string CHANGE_EVENT = "change_numeric_stepper";

    // decimals: digits shown after the point (the value itself is not rounded).
    FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0,
                        double min = -999, double max = 999, int decimals = 0);
    ~FlxUINumericStepper() override;

    const double stepSize;
    const double min;
    const double max;
    const int decimals;
    std::vector<std::any> params;

    double value() const { return value_; }
    void setValue(double value);

    // The value as the field shows it: rounded to `decimals`, without trailing zeros.
    std::string formatValue() const;

    const std::shared_ptr<FlxUIInputText>& textField() const { return field_; }
    const std::shared_ptr<FlxUITypedButton>& buttonPlus() const { return plus_; }
    const std::shared_ptr<FlxUITypedButton>& buttonMinus() const { return minus_; }

    void update(double elapsed) override;

private:
    void stepBy(double amount);
    // Takes the field's text as the value and shows the value taken.
    void commitTyped();

    double value_ = 0;
    std::shared_ptr<FlxUIInputText> field_;
    std::shared_ptr<FlxUITypedButton> plus_;
    std::shared_ptr<FlxUITypedButton> minus_;
};
