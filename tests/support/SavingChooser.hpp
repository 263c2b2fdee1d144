#pragma once

// A file chooser that answers every save with a file in the test's folder (and remembers the
// names it was asked for), and cancels every open.

#include <filesystem>
#include <string>
#include <vector>

#include "core/MainThreadQueue.hpp"
#include "platform/FileChooser.hpp"

class SavingChooser : public FileChooser {
public:
    std::filesystem::path folder;
    std::vector<std::string> asked;
    void saveFile(const std::string& suggestedName, Done done) override {
        asked.push_back(suggestedName);
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Chosen;
        result.path = (folder / suggestedName).string();
        MainThreadQueue::post([done, result] { done(result); });
    }
    void openFile(const std::vector<FileFilter>&, Done done) override {
        FileChooserResult result;
        result.kind = FileChooserResult::Kind::Cancelled;
        MainThreadQueue::post([done, result] { done(result); });
    }
    std::string name() const override { return "saving"; }
};
