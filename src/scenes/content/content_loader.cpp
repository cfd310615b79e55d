#include "scenes/content/content_loader.h"

#include <map>

#include "scenes/content/ads_loader.h"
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
    return *t;
}

LevelContent read_level(const JsonReader& r, int expected_number) {
    LevelContent l;
    l.number = r.at("number").integer();
    if (l.number != expected_number) r.at("number").fail("levels must be numbered 1 to 10 in order");
    l.objective = r.at("objective").string();
    JsonReader sky = r.at("sky");
    std::string s = sky.string();
    if (s == "day") l.isDayMode = true;
    else if (s == "evening") l.isEvening = true;
    else if (s == "raining") l.isRaining = true;
    else if (s != "none") sky.fail("expected \"day\", \"evening\", \"raining\" or \"none\"");
    l.DogLevel = r.at("dog_level").boolean();
    if (r.has("cutscene")) {
        l.isCutscene = true;
        l.Cutscene_delay = r.at("cutscene").at("delay").number();
        if (l.Cutscene_delay < 0) r.at("cutscene").at("delay").fail("must not be negative");
    }
    l.start_position = r.at("start").at("position").vec3();
    l.start_yaw = r.at("start").at("yaw").number();
    l.finish_position = r.at("finish").at("position").vec3();

    JsonReader tasks = r.at("tasks");
    if (tasks.size() == 0) tasks.fail("a level needs at least one task");
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        JsonReader t = tasks.element(i);
        TaskContent task;
        task.type = read_task_type(t.at("type"));
        task.target = t.at("target").integer();
        if (task.target < 1) t.at("target").fail("a target must be at least 1");
        l.tasks.push_back(task);
    }
    JsonReader props = r.at("props");
    for (std::size_t i = 0; i < props.size(); ++i) {
        JsonReader p = props.element(i);
        PropContent prop;
        prop.type = read_task_type(p.at("type"));
        prop.position = p.at("position").vec3();
        prop.reward = p.at("reward").in_range(0, kMostCoins);
        l.props.push_back(prop);
    }
    // A task the level's props cannot fill would leave the level unwinnable.
    std::map<Task_Type, int> available;
    for (const auto& p : l.props) ++available[p.type];
    std::map<Task_Type, bool> seen;
    for (std::size_t i = 0; i < l.tasks.size(); ++i) {
        const TaskContent& t = l.tasks[i];
        if (seen[t.type])
            tasks.element(i).at("type").fail("only the first task of a type counts; this one could never complete");
        seen[t.type] = true;
        if (available[t.type] < t.target)
            tasks.element(i).at("target").fail("the level has only " + std::to_string(available[t.type]) + " " +
                                                std::string(task_type_name(t.type)) + " props");
    }
    return l;
}

DogContent read_dog(const JsonReader& r) {
    DogContent d;
    d.name = r.at("name").string();
    d.price = r.at("price").in_range(0, kMostCoins);
    d.colour = r.at("colour").vec3();
    for (int i = 0; i < 3; ++i) {
        float c = d.colour[i];
        if (c < 0 || c > 1) r.at("colour").fail("colour channels run from 0 to 1");
    }
    d.speed = r.at("speed").non_negative();
    d.health = r.at("health").non_negative();
    d.power = r.at("power").non_negative();
    d.badge = r.at("badge").string();
    return d;
}

std::vector<int> read_coins(const JsonReader& r) {
    std::vector<int> out;
    for (std::size_t i = 0; i < r.size(); ++i) out.push_back(r.element(i).in_range(0, kMostCoins));
    return out;
}

}  // namespace

std::variant<GameContent, std::string> load_content(const std::filesystem::path& dir) {
    GameContent c;
    try {
        {
            auto file = dir / "levels.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader levels = JsonReader(j, file.string(), "").at("levels");
            if (levels.size() != kLevelCount) levels.fail("expected exactly 10 levels");
            c.step_objectives = read_step_objectives(JsonReader(j, file.string(), ""));
            for (std::size_t i = 0; i < levels.size(); ++i) {
                c.levels.push_back(read_level(levels.element(i), static_cast<int>(i) + 1));
                read_level_steps(levels.element(i), c.step_objectives, c.levels.back());
            }
        }
        c.quests = read_quests(dir / "quests.json");
        c.ads = read_ads(dir / "ads.json");
        c.sounds = read_sounds(dir / "sounds.json");
        {
            auto file = dir / "dogs.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader dogs = JsonReader(j, file.string(), "").at("dogs");
            if (dogs.size() != kDogCount) dogs.fail("expected exactly 8 dogs");
            for (std::size_t i = 0; i < dogs.size(); ++i) c.dogs.push_back(read_dog(dogs.element(i)));
        }
        {
            auto file = dir / "wallet.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader w(j, file.string(), "");
            c.wallet.totalRewardsPerLevel = read_coins(w.at("totalRewardsPerLevel"));
            c.wallet.costOfProduct = read_coins(w.at("costOfProduct"));
            c.wallet.inMyStoreRewardedAds = w.at("inMyStoreRewardedAds").boolean();
            c.wallet.videoReward = w.at("videoReward").in_range(0, kMostCoins);
        }
        {
            auto file = dir / "links.json";
            nlohmann::json j = JsonReader::parse_file(file);
            JsonReader l(j, file.string(), "");
            c.links.rate_page = l.at("rate_page").string();
            c.links.developer_page = l.at("developer_page").string();
            c.links.privacy_page = l.at("privacy_page").string();
            c.links.social_page = l.at("social_page").string();
            c.links.cross_promo_page = l.at("cross_promo_page").string();
        }
    } catch (const ContentError& e) {
        return std::string(e.what());
    } catch (const nlohmann::json::exception& e) {
        return "content: " + std::string(e.what());
    }
    return c;
}

std::filesystem::path shipped_content_dir() { return BT_CONTENT_DIR; }

}  // namespace bt
