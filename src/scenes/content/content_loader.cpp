/*
 * Loads the whole content folder into one GameContent, or returns a message about the first thing
 * found wrong. load_content goes file by file: levels, quests, adverts, sounds, dogs, wallet,
 * links. The small readers above it each turn one JSON element into one struct or value and report
 * trouble by throwing, which load_content catches in a single place. Levels take two passes over
 * the same element, read_level for the main fields and then read_level_steps, which is also given
 * the step objectives read beforehand.
 */
#include "scenes/content/content_loader.h"

#include <map>

#include "engine/device/device.h"

#include "scenes/content/ads_loader.h"
#include "scenes/content/content_bounds.h"
#include "scenes/content/sound_loader.h"
#include "scenes/content/json_reader.h"
#include "scenes/content/level_steps_loader.h"
#include "scenes/content/quest_loader.h"

namespace bt {
namespace {

Task_Type read_task_type(const JsonReader& r) {
    std::string name = r.string();
    auto t = task_type_from_name(name);
    if (!t) r.fail("unknown task type");
    // fail throws, so this is reached only when the name was found.
    return *t;
}

LevelContent read_level(const JsonReader& r, int expected_number) {
    // "checkpoints" and "secondary_objectives" are allowed here but not read: load_content hands
    // the same element to read_level_steps next. A new level field has to be added to this list
    // too, or every level using it is refused.
    r.only({"number", "objective", "sky", "dog_level", "cutscene", "start", "finish", "tasks", "props", "checkpoints",
            "secondary_objectives"});
    LevelContent l;
    l.number = r.at("number").integer();
    // The number in the file is only a check on the order: the third element must say 3. Moving a
    // level therefore means renumbering it and those it passes.
    if (l.number != expected_number) r.at("number").fail("levels must be numbered 1 to 10 in order");
    l.objective = player_text(r.at("objective"));
    JsonReader sky = r.at("sky");
    std::string s = sky.string();
    // At most one of the three flags is set; "none" sets no flag at all.
    if (s == "day") l.isDayMode = true;
    else if (s == "evening") l.isEvening = true;
    else if (s == "raining") l.isRaining = true;
    else if (s != "none") sky.fail("expected \"day\", \"evening\", \"raining\" or \"none\"");
    l.DogLevel = r.at("dog_level").boolean();
    // The cutscene is the optional part of a level: leaving the key out means no cutscene, but
    // once it is there its delay is required. A delay of 0 is accepted.
    if (r.has("cutscene")) {
        l.isCutscene = true;
        JsonReader cutscene = r.at("cutscene");
        cutscene.only({"delay"});
        l.Cutscene_delay = cutscene.at("delay").number();
        if (l.Cutscene_delay < 0) cutscene.at("delay").fail("must not be negative");
        if (l.Cutscene_delay > kMostCutsceneSeconds) cutscene.at("delay").fail("must be at most " + std::to_string(static_cast<int>(kMostCutsceneSeconds)) + " seconds");
    }
    r.at("start").only({"position", "yaw"});
    l.start_position = world_position(r.at("start").at("position"));
    l.start_yaw = r.at("start").at("yaw").number();
    r.at("finish").only({"position"});
    l.finish_position = world_position(r.at("finish").at("position"));

    JsonReader tasks = r.at("tasks");
    // The limit is the number of task types, because a type may appear only once among a level's
    // tasks, as checked further down.
    if (tasks.size(static_cast<std::size_t>(kTaskTypeCount)) == 0) tasks.fail("a level needs at least one task");
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        JsonReader t = tasks.element(i);
        t.only({"type", "target"});
        TaskContent task;
        task.type = read_task_type(t.at("type"));
        task.target = t.at("target").integer();
        if (task.target < 1) t.at("target").fail("a target must be at least 1");
        l.tasks.push_back(task);
    }
    JsonReader props = r.at("props");
    for (std::size_t i = 0; i < props.size(kMostProps); ++i) {
        JsonReader p = props.element(i);
        p.only({"type", "position", "reward"});
        PropContent prop;
        prop.type = read_task_type(p.at("type"));
        prop.position = world_position(p.at("position"));
        prop.reward = p.at("reward").in_range(0, kMostCoins);
        l.props.push_back(prop);
    }
    // A task the level's props cannot fill would leave the level unwinnable.
    std::map<Task_Type, int> available;
    // Counts the props of each type; operator[] starts a new type at 0.
    for (const auto& p : l.props) ++available[p.type];
    std::map<Task_Type, bool> seen;
    for (std::size_t i = 0; i < l.tasks.size(); ++i) {
        const TaskContent& t = l.tasks[i];
        // A type not met before reads as false here, so only a repeat is refused.
        if (seen[t.type])
            tasks.element(i).at("type").fail("only the first task of a type counts; this one could never complete");
        seen[t.type] = true;
        // Props may outnumber the target but not fall short: five props satisfy a target of 3,
        // while two do not. A type without any props reads as 0, and as targets are at least 1 it
        // always fails here.
        if (available[t.type] < t.target)
            tasks.element(i).at("target").fail("the level has only " + std::to_string(available[t.type]) + " " +
                                                std::string(task_type_name(t.type)) + " props");
    }
    return l;
}

DogContent read_dog(const JsonReader& r) {
    r.only({"name", "price", "colour", "speed", "health", "power", "badge"});
    DogContent d;
    d.name = player_text(r.at("name"), kMostNameBytes);
    d.price = r.at("price").in_range(0, kMostCoins);
    d.colour = r.at("colour").vec3();
    // Each channel is checked on its own, with 0 and 1 both allowed; a colour written as 0 to 255
    // is refused at its first channel above 1.
    for (int i = 0; i < 3; ++i) {
        float c = d.colour[i];
        if (c < 0 || c > 1) r.at("colour").fail("colour channels run from 0 to 1");
    }
    d.speed = r.at("speed").non_negative();
    d.health = r.at("health").non_negative();
    d.power = r.at("power").non_negative();
    d.badge = player_text(r.at("badge"), kMostNameBytes);
    return d;
}

std::vector<int> read_coins(const JsonReader& r) {
    std::vector<int> out;
    // An empty list passes and gives an empty vector; each amount may run from 0 to kMostCoins,
    // both included.
    for (std::size_t i = 0; i < r.size(kMostCoinLists); ++i) out.push_back(r.element(i).in_range(0, kMostCoins));
    return out;
}

// An outside page's address, checked as the device checks it before opening one.
std::string read_address(const JsonReader& r) {
    std::string address = r.text(kMostAddressLength);
    std::string why;
    // openable writes its reason into `why`, which goes into the message so that the author of the
    // file learns which rule the address broke.
    if (!Device::openable(address, why)) r.fail("not an address the game opens: " + why);
    return address;
}

}  // namespace

// The result holds either the complete content or the error text, so callers must check which one
// they have. A failure in the last file discards everything read before it.
std::variant<GameContent, std::string> load_content(const std::filesystem::path& dir) {
    GameContent c;
    try {
        {
            auto file = dir / "levels.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader top(j, file.string(), "");
            top.only({"levels", "step_objectives"});
            JsonReader levels = top.at("levels");
            // Checked before the loop, so a wrong count is reported as such and not as a numbering
            // error in some level.
            if (levels.size() != kLevelCount) levels.fail("expected exactly 10 levels");
            // Has to come before the loop, since read_level_steps needs these objectives for every
            // level. It gets a reader over the whole file rather than one level, which is why
            // "step_objectives" is allowed at the top.
            c.step_objectives = read_step_objectives(JsonReader(j, file.string(), ""));
            for (std::size_t i = 0; i < levels.size(); ++i) {
                c.levels.push_back(read_level(levels.element(i), static_cast<int>(i) + 1));
                // The level is already stored at this point, and back() lets the steps be added to
                // it in place. Calling this before the push would change the previous level, or an
                // empty vector's missing last element for the first one.
                read_level_steps(levels.element(i), c.step_objectives, c.levels.back());
            }
        }
        c.quests = read_quests(dir / "quests.json");
        c.ads = read_ads(dir / "ads.json");
        c.sounds = read_sounds(dir / "sounds.json");
        {
            auto file = dir / "dogs.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader top(j, file.string(), "");
            top.only({"dogs"});
            JsonReader dogs = top.at("dogs");
            if (dogs.size() != kDogCount) dogs.fail("expected exactly 8 dogs");
            // The dogs keep their order in the file, so a dog's index in c.dogs is its place in
            // the list.
            for (std::size_t i = 0; i < dogs.size(); ++i) c.dogs.push_back(read_dog(dogs.element(i)));
        }
        {
            auto file = dir / "wallet.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader w(j, file.string(), "");
            w.only({"totalRewardsPerLevel", "costOfProduct", "inMyStoreRewardedAds", "videoReward"});
            c.wallet.totalRewardsPerLevel = read_coins(w.at("totalRewardsPerLevel"));
            c.wallet.costOfProduct = read_coins(w.at("costOfProduct"));
            c.wallet.inMyStoreRewardedAds = w.at("inMyStoreRewardedAds").boolean();
            c.wallet.videoReward = w.at("videoReward").in_range(0, kMostCoins);
        }
        {
            auto file = dir / "links.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader l(j, file.string(), "");
            l.only({"rate_page", "developer_page", "privacy_page", "social_page", "cross_promo_page"});
            c.links.rate_page = read_address(l.at("rate_page"));
            c.links.developer_page = read_address(l.at("developer_page"));
            c.links.privacy_page = read_address(l.at("privacy_page"));
            c.links.social_page = read_address(l.at("social_page"));
            c.links.cross_promo_page = read_address(l.at("cross_promo_page"));
        }
    } catch (const ContentError& e) {
        // The message already names the file, field and value, so it is passed on unchanged.
        return std::string(e.what());
    } catch (const nlohmann::json::exception& e) {
        // Catches errors thrown by the JSON library itself, which know nothing of the file being
        // read, hence the general prefix. Exceptions of other types are not caught and reach the
        // caller.
        return "content: " + std::string(e.what());
    }
    return c;
}

// The folder comes from a macro, so it is settled when this file is compiled, not looked up at run
// time.
std::filesystem::path shipped_content_dir() { return BT_CONTENT_DIR; }

}  // namespace bt
