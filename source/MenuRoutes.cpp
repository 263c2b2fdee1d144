#include "MenuRoutes.hpp"

#include "TitleState.hpp"

std::shared_ptr<FlxState> MenuRoutes::make(Menu menu) {
    if (factory)
        if (auto state = factory(menu)) return state;
    return std::make_shared<TitleState>();
}
