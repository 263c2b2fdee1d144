/*
 * Asks for a file by running zenity or kdialog as a child process. desktop() finds a tool on PATH
 * and wraps it in a ProcessChooser, whose requests build an argument list and pass it to run().
 * That starts a detached thread, which waits for the child, turns its exit code and output into a
 * FileChooserResult and posts the callback to the main thread. current() puts the override,
 * guarded by a mutex, ahead of the desktop's tool.
 */
#include "platform/FileChooser.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"

extern char** environ;

namespace {

std::mutex overrideMutex;
std::shared_ptr<FileChooser> overrideChooser;

// The chooser's answer is at most a path; anything longer is not one.
constexpr std::size_t MAX_OUTPUT = 64 * 1024;

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string dirs = path;
    std::size_t start = 0;
    // start may equal the size, and the loop ends once it passes it. For "/usr/bin:/bin" (13
    // characters) start goes 0, 9, 14.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
        std::error_code ec;
        // Empty PATH entries are skipped. The regular-file test is needed because directories can
        // pass the X_OK check as well, and the error_code form reports an unreadable directory
        // without throwing.
        if (end > start && std::filesystem::is_regular_file(candidate, ec) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// Runs argv (no shell) and reads its standard output; exit code -1 when it could not run.
struct ProcessOutput {
    int exitCode = -1;
    std::string out;
    std::string error;
};

ProcessOutput runProcess(const std::vector<std::string>& argv) {
    ProcessOutput result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in the order added: drop the read end, make the write end its
    // standard output, then close the spare descriptor.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> args;
    // posix_spawn wants mutable char pointers. They borrow from argv's strings, so argv must stay
    // unchanged until the spawn returns.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] has to be the resolved program path. It returns
    // the error number itself, which is why strerror gets spawned and not errno.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading; while it stays open, read() would
    // never report end of file and the loop would hang.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        result.error = argv[0] + ": cannot start: " + std::strerror(spawned);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past the limit the output is still read but dropped, so a talkative child does not block
        // on a full pipe. The size is tested before appending, so out can exceed the limit by less
        // than one buffer.
        if (result.out.size() < MAX_OUTPUT) result.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    // Reaps the child so that it does not remain a zombie; a wait interrupted by a signal is
    // started again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status and is reported as -1, which run() turns into
    // Failed.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (result.exitCode == -1) result.error = argv[0] + ": ended abnormally";
    return result;
}

// zenity and kdialog answer the same way: the path on one line and exit 0, exit 1 on cancel.
class ProcessChooser : public FileChooser {
public:
    ProcessChooser(std::string tool, std::string program)
        : tool_(std::move(tool)), program_(std::move(program)) {}

    void saveFile(const std::string& suggestedName, Done done) override {
        run(saveCommand(tool_, suggestedName), std::move(done));
    }
    void openFile(const std::vector<FileFilter>& filters, Done done) override {
        run(openCommand(tool_, filters), std::move(done));
    }
    std::string name() const override { return tool_; }

private:
    // The thread gets its own copy of the tool name and does not touch this object, so the chooser
    // may be destroyed while its dialog is still open.
    void run(std::vector<std::string> argv, Done done) {
        argv[0] = program_;
        // The chooser blocks its thread until the user answers; the frame loop goes on.
        std::thread([argv = std::move(argv), done = std::move(done), tool = tool_]() mutable {
            ProcessOutput output = runProcess(argv);
            FileChooserResult result;
            if (output.exitCode == 0) {
                std::string path = output.out;
                while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
                // A line break left after trimming the end means the output is not one single
                // path.
                if (path.empty() || path.find('\n') != std::string::npos) {
                    result.kind = FileChooserResult::Kind::Failed;
                    result.error = tool + " gave no file";
                } else {
                    result.kind = FileChooserResult::Kind::Chosen;
                    result.path = path;
                }
            } else if (output.exitCode == 1) {
                result.kind = FileChooserResult::Kind::Cancelled;
            } else {
                result.kind = FileChooserResult::Kind::Failed;
                result.error = output.error.empty()
                                   ? tool + " failed (exit " + std::to_string(output.exitCode) + ")"
                                   : output.error;
            }
            // Taken even while the game holds still: the user answered, the game may have no focus.
            MainThreadQueue::postUrgent(
                [done = std::move(done), result = std::move(result)] { done(result); });
        }).detach();
    }

    std::string tool_;
    std::string program_;
};

}  // namespace

FileChooser::~FileChooser() = default;

std::vector<std::string> FileChooser::saveCommand(const std::string& tool, const std::string& suggestedName) {
    if (tool == "kdialog") return {"kdialog", "--getsavefilename", suggestedName};
    return {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=" + suggestedName};
}

std::vector<std::string> FileChooser::openCommand(const std::string& tool,
                                                  const std::vector<FileFilter>& filters) {
    std::string patterns;
    // Joins the extensions into one list: json and txt give "*.json *.txt". kdialog gets that list
    // under the first filter's description, while zenity gets a separate filter for each entry.
    for (auto& f : filters) patterns += (patterns.empty() ? "*." : " *.") + f.extension;
    if (tool == "kdialog") {
        std::vector<std::string> argv{"kdialog", "--getopenfilename", "."};
        if (!filters.empty()) argv.push_back(filters.front().description + " (" + patterns + ")");
        return argv;
    }
    std::vector<std::string> argv{"zenity", "--file-selection"};
    for (auto& f : filters) argv.push_back("--file-filter=" + f.description + " | *." + f.extension);
    return argv;
}

std::shared_ptr<FileChooser> FileChooser::desktop() {
    // zenity wins when both are installed. PATH is searched again on each call, so a tool
    // installed later is found without a restart.
    for (const char* tool : {"zenity", "kdialog"}) {
        const std::string program = findOnPath(tool);
        if (!program.empty()) return std::make_shared<ProcessChooser>(tool, program);
    }
    return nullptr;
}

// The inner block releases the lock before desktop() goes through the file system.
std::shared_ptr<FileChooser> FileChooser::current() {
    {
        std::lock_guard lock(overrideMutex);
        if (overrideChooser) return overrideChooser;
    }
    return desktop();
}

void FileChooser::setOverride(std::shared_ptr<FileChooser> chooser) {
    std::lock_guard lock(overrideMutex);
    overrideChooser = std::move(chooser);
}
