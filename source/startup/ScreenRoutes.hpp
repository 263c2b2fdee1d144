#pragma once

// The screens behind the menu routes (app/MenuRoutes.hpp), which lie above the layers that
// route to them; start-up installs them once at boot.
class ScreenRoutes {
public:
    static void install();
};
