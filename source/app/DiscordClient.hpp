#pragma once

#include <chrono>
#include <optional>
#include <string>

// Rich presence in the Discord desktop client. One presence thread serves the whole process:
// it owns the IPC connection, pumps its callbacks every 2 s and sends every presence change, so
// no connection call is ever made from another thread.
class DiscordClient {
public:
    // Starts the presence thread once; later calls do nothing (the title screen calls it each visit).
    static void initialize();
    // Replaces the whole presence. startTimestamp: the activity starts now; endTimestamp: ms to add
    // to the start (or, without a start, taken as it is). Returns at once; sent by the presence thread.
    static void changePresence(const std::optional<std::string>& details,
                               const std::optional<std::string>& state,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               bool hasStartTimestamp = false,
                               std::optional<double> endTimestamp = std::nullopt);
    // Closes the connection, stops the presence thread and waits for it.
    static void shutdown();

    static void onReady();
    static void onError(int errorCode, const std::string& message);
    static void onDisconnected(int errorCode, const std::string& message);

    // How long the presence thread waits between callback runs (2 s; tests shorten it).
    static void setLoopInterval(std::chrono::milliseconds interval);
    static bool running();

    // The application identifier (a build setting).
    static const char* applicationId();
};
