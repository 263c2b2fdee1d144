#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/FlxUIGroup.hpp"
#include "ui/FlxUIText.hpp"

class FlxUIButton;

// A box with a check mark and a label. A click on the box or the label toggles it, then runs
// `callback`, then raises "click_check_box" (data: the new state). Setting `checked` from code
// does neither.
class FlxUICheckBox : public FlxUIGroup {
public:
    static inline const std::string CLICK_EVENT = "click_check_box";

    // box / check: skin images (the kit's when empty); labelWidth: where the label wraps.
    FlxUICheckBox(double x = 0, double y = 0, const std::string& box = "", const std::string& check = "",
                  const std::string& label = "", int labelWidth = 100, std::vector<std::any> params = {},
                  std::function<void()> callback = nullptr);

    std::function<void()> callback;
    std::vector<std::any> params;

    bool checked() const { return checked_; }
    void setChecked(bool value);

    std::shared_ptr<FlxUIText> getLabel() const { return label_; }

    void update(double elapsed) override;
    void setVisible(bool visible) override;
    void destroy() override;

private:
    void clicked();

    bool checked_ = false;
    std::shared_ptr<FlxSprite> box_;
    std::shared_ptr<FlxSprite> mark_;
    std::shared_ptr<FlxUIText> label_;
    std::shared_ptr<FlxUIButton> button_;
};
