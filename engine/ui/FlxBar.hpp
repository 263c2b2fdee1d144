#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/FlxColor.hpp"
#include "gfx/FlxSprite.hpp"

class Reflectable;

enum class FlxBarFillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

// A bar that shows a value between min and max as a filled part over an empty part, drawn into a
// graphic of its own (barWidth x barHeight pixels).
//
// The value can be bound to a numeric field: by name on a reflectable parent (read through the
// reflection registry, so a dotted path works too), or through a getter tied to an owner. The
// bar holds neither owner: once it is gone the value stays where it was. Every update re-reads
// the bound value and redraws when it changed.
class FlxBar : public FlxSprite {
public:
    using Getter = std::function<double()>;

    // width and height are cut to at least 1 px. The bar starts dark green on bright green.
    FlxBar(double x = 0, double y = 0, FlxBarFillDirection direction = FlxBarFillDirection::LEFT_TO_RIGHT,
           int width = 100, int height = 10, std::weak_ptr<Reflectable> parentRef = {},
           const std::string& variable = "", double min = 0, double max = 100, bool showBorder = false);

    FlxBarFillDirection fillDirection;
    // Steps the filled length moves in across the whole bar.
    int numDivisions = 100;

    int barWidth() const { return barWidth_; }
    int barHeight() const { return barHeight_; }

    void setParent(std::weak_ptr<Reflectable> parent, const std::string& variable);
    // `getter` is called only while `owner` lives.
    void setParent(std::weak_ptr<const void> owner, Getter getter);

    double min() const { return min_; }
    double max() const { return max_; }
    double range() const { return max_ - min_; }
    // Swaps min and max when given the wrong way round; keeps the value within them.
    void setRange(double min, double max);

    double value() const { return value_; }
    // Clamped to min..max; NaN is ignored. Redraws.
    void setValue(double value);
    // Whole percent of the way from min to max (floored), 0..100.
    double percent() const;
    void setPercent(double percent);

    // Colours of the empty and filled parts (ARGB), with an optional 1 px border round both.
    void createFilledBar(FlxColor empty, FlxColor fill, bool showBorder = false,
                         FlxColor border = FlxColor::WHITE);
    // Reads the bound value now and redraws.
    void updateBar();

    void update(double elapsed) override;
    void destroy() override;

private:
    std::optional<double> readParent() const;
    void redraw();

    int barWidth_;
    int barHeight_;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;

    std::weak_ptr<Reflectable> parent_;
    std::string variable_;
    std::weak_ptr<const void> getterOwner_;
    Getter getter_;

    FlxColor emptyColor_;
    FlxColor fillColor_;
    bool showBorder_ = false;
    FlxColor borderColor_ = FlxColor::WHITE;
    // What the pixels show, so an unchanged value costs no redraw.
    int drawnLength_ = -1;
    FlxBarFillDirection drawnDirection_;
};
