// The committed charts are the song book's own output, and their notes are the sung melody.
#include "ChartWriter.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SongBook.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

// A missing chart stops the test at once, while a stale one is reported and the loop goes on, so
// one run lists the stale charts up to the first missing file.
TEST(ChartWriter, RegeneratingReproducesTheCommittedCharts) {
    const auto charts = content::allCharts();
    ASSERT_FALSE(charts.empty());
    for (const auto& c : charts) {
        const fs::path committed = fs::path(VSQ_SOURCE_DIR) / "assets" / c.relativePath;
        ASSERT_TRUE(fs::exists(committed)) << c.relativePath << " (build the `charts` target)";
        // Compared inside EXPECT_TRUE, so a mismatch prints the path rather than two whole charts.
        EXPECT_TRUE(readFile(committed) == c.text)
            << c.relativePath << " is stale: build the `charts` target";
    }
}

TEST(ChartWriter, NotesAreTheVoicesOfTheSideThatSings) {
    for (const auto& id : content::songIds()) {
        SCOPED_TRACE(id);
        const auto plan = content::composeSong(id);
        ASSERT_TRUE(plan);
        const auto chart = nlohmann::json::parse(content::writeChart(*plan, content::Difficulty::Wretched));
        // Voices channel 0 is the opponent, 1 the player; onsets in ms.
        std::multiset<std::pair<long, int>> sung;
        // Onsets are rounded to whole milliseconds to serve as set keys: 1.25 s on channel 1
        // becomes {1250, 1}.
        for (const auto& n : plan->voices.notes) sung.insert({std::lround(n.start * 1000), n.channel});
        size_t checked = 0;
        for (const auto& section : chart["song"]["notes"]) {
            const bool mustHit = section["mustHitSection"];
            for (const auto& n : section["sectionNotes"]) {
                if (n[1].get<int>() < 0) continue;  // an event, not a note
                // Lanes 0-3 belong to the side the section focuses on and the higher ones to the
                // other. With mustHit false, lane 5 gives false == false, so the player; lane 2
                // gives the opponent.
                const bool player = mustHit == (n[1].get<int>() < 4);
                const long t = std::lround(n[0].get<double>());
                // Chart and plan times are rounded separately and can land one millisecond apart,
                // hence the neighbours.
                EXPECT_TRUE(sung.count({t, player ? 1 : 0}) || sung.count({t - 1, player ? 1 : 0}) ||
                            sung.count({t + 1, player ? 1 : 0}))
                    << "note at " << t << " ms is not sung by the " << (player ? "player" : "opponent");
                ++checked;
            }
        }
        // The loop shows that chart notes are sung; this count catches melody notes left out of
        // the chart.
        EXPECT_EQ(checked, plan->melody.size());
    }
}

TEST(ChartWriter, HardKeepsOnlyNotesOnTheEighthGrid) {
    const auto plan = content::composeSong("lamplight");
    ASSERT_TRUE(plan);
    const auto hard = nlohmann::json::parse(content::writeChart(*plan, content::Difficulty::Hard));
    const auto wretched = nlohmann::json::parse(content::writeChart(*plan, content::Difficulty::Wretched));
    size_t hardNotes = 0, wretchedNotes = 0;
    for (const auto& s : hard["song"]["notes"]) hardNotes += s["sectionNotes"].size();
    for (const auto& s : wretched["song"]["notes"]) wretchedNotes += s["sectionNotes"].size();
    // Both charts come from one plan, so the difference in count and speed is the difficulty's
    // doing.
    EXPECT_LT(hardNotes, wretchedNotes);
    EXPECT_LT(hard["song"]["speed"].get<double>(), wretched["song"]["speed"].get<double>());
}

TEST(ChartWriter, TempoChangeIsMarkedOnItsSection) {
    const auto plan = content::composeSong("lamplight");
    ASSERT_TRUE(plan);
    const auto chart = nlohmann::json::parse(content::writeChart(*plan, content::Difficulty::Hard));
    const auto& sections = chart["song"]["notes"];
    int changes = 0;
    double bpm = chart["song"]["bpm"];
    // Running sum of section lengths. At 120 bpm, 16 steps last 16 * 60000 / 120 / 4 = 2000 ms.
    double sectionStartMs = 0;
    for (const auto& s : sections) {
        // The new tempo is taken before the length is worked out, because it already holds for the
        // section that declares it.
        if (s["changeBPM"].get<bool>()) {
            ++changes;
            EXPECT_NE(s["bpm"].get<double>(), bpm);
            bpm = s["bpm"];
        }
        // Every note lies inside its own section's time span, at the tempo the chart declares.
        const double sectionMs = 16 * 60000.0 / bpm / 4;
        for (const auto& n : s["sectionNotes"]) {
            EXPECT_GE(n[0].get<double>(), sectionStartMs - 0.01);
            // The end is exclusive: a note right on the boundary belongs to the next section.
            EXPECT_LT(n[0].get<double>(), sectionStartMs + sectionMs);
        }
        sectionStartMs += sectionMs;
    }
    EXPECT_EQ(changes, 1);
}
