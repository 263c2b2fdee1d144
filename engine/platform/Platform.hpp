#pragma once

#include <string>

// Desktop services outside the window: dialogs, clipboard, browser. Main thread.
namespace Platform {
// A modal message box with one OK button and no owner window (also works before any window).
void showMessageBox(const std::string& caption, const std::string& message);

// Text on the system clipboard ("" when empty or unavailable).
std::string getClipboardText();
// false (and a trace) when the clipboard cannot be set.
bool setClipboardText(const std::string& text);

// Whether the URL may be handed to the browser: http:// or https:// only, case-insensitive.
bool isWebUrl(const std::string& url);
// Opens a web URL in the system browser. Anything but http(s) is refused and traced, so data from
// files cannot launch local programs or other URL handlers. false when refused or failed.
bool openURL(const std::string& url);
}  // namespace Platform
