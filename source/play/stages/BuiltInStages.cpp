/*
 * Turns a stage id into a stage object through a fixed table of maker functions, and hooks that
 * lookup into the play screen. install registers the script members of the stages that have some
 * and then sets PlayState::stageMaker, after which the play screen can call make with the id it
 * wants.
 */
#include "play/stages/BuiltInStages.hpp"

#include <functional>
#include <map>

#include "play/PlayState.hpp"
#include "play/stages/CaveStage.hpp"
#include "play/stages/ConvoyStage.hpp"
#include "play/stages/HarborStage.hpp"
#include "play/stages/MallEvilStage.hpp"
#include "play/stages/MallStage.hpp"
#include "play/stages/SchoolEvilStage.hpp"
#include "play/stages/SchoolStage.hpp"
#include "play/stages/SpookyStage.hpp"
#include "play/stages/StageStage.hpp"

namespace {

// Gives each stage class a plain function of one common signature, so that different types fit in
// one table of function pointers.
template <class S>
std::unique_ptr<BuiltInStage> made(PlayState& game) {
    return std::make_unique<S>(game);
}

using Maker = std::unique_ptr<BuiltInStage> (*)(PlayState&);
const std::map<std::string, Maker, std::less<>> STAGES = {
    {StageStage::ID, made<StageStage>},           {CaveStage::ID, made<CaveStage>},
    {SpookyStage::ID, made<SpookyStage>},         {HarborStage::ID, made<HarborStage>},
    {ConvoyStage::ID, made<ConvoyStage>},         {MallStage::ID, made<MallStage>},
    {MallEvilStage::ID, made<MallEvilStage>},     {SchoolStage::ID, made<SchoolStage>},
    {SchoolEvilStage::ID, made<SchoolEvilStage>},
};

}  // namespace

// Each call builds a fresh stage that the caller owns; the stage is handed a reference to `game`.
std::unique_ptr<BuiltInStage> BuiltInStages::make(const std::string& id, PlayState& game) {
    auto it = STAGES.find(id);
    return it == STAGES.end() ? nullptr : it->second(game);
}

void BuiltInStages::install() {
    SpookyStage::registerMembers();
    HarborStage::registerMembers();
    ConvoyStage::registerMembers();
    MallStage::registerMembers();
    SchoolStage::registerMembers();
    SchoolEvilStage::registerMembers();
    PlayState::stageMaker = make;
}
