/*
 * Checks the default window settings, how "--window-" arguments override them while another
 * key=value argument is kept as a parameter, and which URLs pass as web addresses.
 */
#include "platform/WindowAttributes.hpp"

#include <gtest/gtest.h>

#include "platform/Platform.hpp"

TEST(WindowAttributes, DefaultsAreTheGamesWindow) {
    WindowAttributes a;
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_TRUE(a.resizable);
    EXPECT_FALSE(a.fullscreen);
    EXPECT_EQ(a.title, "Midweek Groove Stompin' Vs Quelmor");
    EXPECT_EQ(a.context.antialiasing, 0);
    EXPECT_FALSE(a.context.vsync);
    EXPECT_TRUE(a.context.depth);
    EXPECT_TRUE(a.context.stencil);
}

TEST(WindowAttributes, CommandLineOverridesAndParameters) {
    WindowAttributes a;
    // "--window-height" without a value leaves 1080 in place, and "plain" has no "=", so it does
    // not become a parameter. Giving only x leaves y an empty optional, so the two can be set
    // apart.
    a.applyArguments({"--window-width=1920", "--window-height=1080", "--window-fullscreen=true",
                      "--window-x=10", "--window-vsync=1", "--window-resizable=false", "--window-title=Other",
                      "--window-width=wide", "--window-height", "mod=extra", "plain"});
    EXPECT_EQ(a.width, 1920);  // the later, malformed width is ignored
    EXPECT_EQ(a.height, 1080);
    EXPECT_TRUE(a.fullscreen);
    EXPECT_EQ(a.x, 10);
    EXPECT_FALSE(a.y.has_value());
    EXPECT_TRUE(a.context.vsync);
    EXPECT_FALSE(a.resizable);
    EXPECT_EQ(a.title, "Midweek Groove Stompin' Vs Quelmor");  // not overridable
    EXPECT_EQ(a.parameters, (std::map<std::string, std::string>{{"mod", "extra"}}));
}

TEST(Platform, OnlyWebUrlsAreOpened) {
    // The scheme matches in either case and needs both slashes, but no host has to follow. A
    // leading space or an embedded newline is enough to refuse an otherwise good address.
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/page", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"http://", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {" https://example.org", false},
        {"ftp://example.org", false},
        {"https:/example.org", false},
        {"https://a.org/\n--x", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::isWebUrl(c.url), c.web) << c.url;
    EXPECT_FALSE(Platform::openURL("file:///bin/sh"));
}
