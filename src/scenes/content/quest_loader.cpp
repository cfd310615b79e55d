/*
 * Reads the quest chain, template by template in order, and refuses a quest whose targets its own
 * actors could not meet. read_quests parses the file and hands each element to read_quest, which
 * reads the targets, then each actor through read_actor, counting actors by kind as it goes.
 * read_actor settles what concerns one actor alone: its role, its kind and the fields that role
 * may carry. Targets are checked against actors last, once the counts are complete. The first
 * error throws out of the whole read, so a caller gets the full list or nothing.
 */
#include "scenes/content/quest_loader.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "scenes/content/content_bounds.h"
#include "scenes/content/json_reader.h"

namespace bt {
namespace {

// Searched both ways: read_actor finds a role by its text, quest_actor_role_name a text by its
// role. A new role needs a row here, a larger array size and a case in read_actor's switch.
constexpr std::array<std::pair<QuestActorRole, const char*>, 7> kRoles{{
    {QuestActorRole::Patrol, "patrol"},
    {QuestActorRole::Armed, "armed"},
    {QuestActorRole::Idle, "idle"},
    {QuestActorRole::Football, "football"},
    {QuestActorRole::Food, "food"},
    {QuestActorRole::Ticket, "ticket"},
    {QuestActorRole::JumpPad, "jump_pad"},
}};

bool is_animal(QuestActorRole r) { return r == QuestActorRole::Patrol || r == QuestActorRole::Idle; }

Animals read_kind(const JsonReader& r) {
    auto kind = animals_from_name(r.string());
    if (!kind) r.fail("unknown kind");
    return *kind;
}

glm::vec2 read_place(const JsonReader& r) {
    if (r.size() != 2) r.fail("expected [x, z]");
    // The vector's y holds the world's z, here and in the waypoints.
    glm::vec2 p{r.element(0).number(), r.element(1).number()};
    // The edge itself is inside. NaN and infinity cannot slip past the comparison, since number()
    // refuses them.
    if (std::abs(p.x) > kQuestPlayAreaHalf || std::abs(p.y) > kQuestPlayAreaHalf)
        r.fail("outside the play area (x and z from -" + std::to_string(static_cast<int>(kQuestPlayAreaHalf)) +
               " to " + std::to_string(static_cast<int>(kQuestPlayAreaHalf)) + ")");
    return p;
}

QuestActorContent read_actor(const JsonReader& r) {
    r.only({"role", "kind", "position", "yaw", "waypoints", "horn_panel"});
    QuestActorContent a;
    JsonReader role = r.at("role");
    std::string name = role.string();
    bool known = false;
    for (const auto& [value, text] : kRoles)
        if (name == text) a.role = value, known = true;
    if (!known) role.fail("unknown role (patrol, armed, idle, football, food, ticket or jump_pad)");

    // The kinds of people and collectables are fixed; only animals name theirs.
    switch (a.role) {
        case QuestActorRole::Patrol:
        case QuestActorRole::Idle:
            a.kind = read_kind(r.at("kind"));
            if (a.kind == Animals::Human || a.kind == Animals::FootBall)
                r.at("kind").fail("not an animal (humans are \"armed\", footballs \"football\")");
            break;
        case QuestActorRole::Armed: a.kind = Animals::Human; break;
        case QuestActorRole::Football: a.kind = Animals::FootBall; break;
        // Food and tickets borrow a kind so that the quest's counts by kind can hold them too;
        // read_quest refuses a quest that also fights the borrowed kind.
        case QuestActorRole::Food: a.kind = kFoodKind; break;
        case QuestActorRole::Ticket: a.kind = kTicketKind; break;
        // Keeps the default kind, which means nothing here; read_quest leaves the pad out of its
        // counts so that it does not pass for a wolf.
        case QuestActorRole::JumpPad: break;
    }
    if (a.role != QuestActorRole::Patrol && a.role != QuestActorRole::Idle && r.has("kind"))
        r.at("kind").fail("only patrolling and idle animals name their kind");

    a.position = read_place(r.at("position"));
    if (r.has("yaw")) a.yaw = r.at("yaw").number();
    const bool walks = a.role == QuestActorRole::Patrol || a.role == QuestActorRole::Armed;
    // Roles that walk must have waypoints and the others may not. Each point passes the same play
    // area check as the position.
    if (walks) {
        JsonReader points = r.at("waypoints");
        if (points.size(kMostWaypoints) < 2) points.fail("a patrol needs at least two waypoints");
        for (std::size_t i = 0; i < points.size(); ++i) a.waypoints.push_back(read_place(points.element(i)));
    } else if (r.has("waypoints")) {
        r.at("waypoints").fail("only patrolling animals and armed humans walk waypoints");
    }
    if (r.has("horn_panel")) {
        // For other roles the field is refused by its presence alone, even when it says false.
        if (a.role != QuestActorRole::Armed) r.at("horn_panel").fail("only an armed human opens the horn panel");
        a.opens_horn_panel = r.at("horn_panel").boolean();
    }
    return a;
}

QuestContent read_quest(const JsonReader& r, int expected_index) {
    r.only({"index", "objective", "targets", "actors"});
    QuestContent q;
    q.index = r.at("index").integer();
    // The third entry must say 2, for instance. A template moved or left out is thus noticed, and
    // a quest's index is also its place in the returned list.
    if (q.index != expected_index) r.at("index").fail("templates must be numbered 0, 1, 2, ... in order");
    q.objective = player_text(r.at("objective"));

    JsonReader targets = r.at("targets");
    std::map<Animals, int> listed;
    for (std::size_t i = 0; i < targets.size(kMostQuestTargets); ++i) {
        JsonReader t = targets.element(i);
        t.only({"kind", "count", "icon"});
        QuestTargetContent target;
        target.kind = read_kind(t.at("kind"));
        if (listed.count(target.kind)) t.at("kind").fail("listed twice in one quest; a quest counts each kind once");
        // Zero is allowed: the kind is listed but adds nothing to what the quest asks for, which
        // the check on `asked` below takes into account.
        target.count = t.at("count").non_negative();
        target.icon = target_icon(t.at("icon"));
        listed[target.kind] = target.count;
        q.targets.push_back(target);
    }

    JsonReader actors = r.at("actors");
    std::map<Animals, int> placed;
    int pads = 0;
    // `fought` is indexed by the kind's numeric value, so kAnimalsCount must be above the largest
    // one in Animals.
    bool food = false, tickets = false, fought[kAnimalsCount] = {};
    for (std::size_t i = 0; i < actors.size(kMostQuestActors); ++i) {
        // The new actor is compared with those already stored and pushed only afterwards, so each
        // pair is checked once and no actor meets itself. Jump pads take part; waypoints do not,
        // only the starting positions.
        QuestActorContent a = read_actor(actors.element(i));
        // Actors on one spot push each other apart every step, and their contacts grow with the
        // square of their number.
        for (std::size_t k = 0; k < q.actors.size(); ++k)
            if (glm::distance(a.position, q.actors[k].position) < kLeastActorSpacing)
                actors.element(i).at("position").fail("stands within " + std::to_string(static_cast<int>(kLeastActorSpacing)) +
                                                      " m of actors[" + std::to_string(k) + "]");
        if (a.role == QuestActorRole::JumpPad) {
            if (++pads > 1) actors.element(i).at("role").fail("a quest has at most one jump pad");
        } else {
            // Armed humans count as Human, and food and tickets under their borrowed kinds. Three
            // food actors bring placed[kFoodKind] to 3, enough for a target of 3.
            ++placed[a.kind];
        }
        food |= a.role == QuestActorRole::Food;
        tickets |= a.role == QuestActorRole::Ticket;
        if (is_animal(a.role)) fought[static_cast<int>(a.kind)] = true;
        q.actors.push_back(std::move(a));
    }
    // A borrowed kind can mean only one thing within a quest.
    if (food && fought[static_cast<int>(kFoodKind)])
        actors.fail("food counts as " + std::string(animals_name(kFoodKind)) + ", which this quest also fights");
    if (tickets && fought[static_cast<int>(kTicketKind)])
        actors.fail("tickets count as " + std::string(animals_name(kTicketKind)) + ", which this quest also fights");

    // A target the world cannot supply would leave the quest unfinishable.
    for (std::size_t i = 0; i < q.targets.size(); ++i) {
        const QuestTargetContent& t = q.targets[i];
        // Looking up a kind that was never placed gives 0, so its target fails unless it asks for
        // 0. More actors than asked are fine: three wolves satisfy a target of two.
        if (placed[t.kind] < t.count)
            targets.element(i).at("count").fail("the quest places only " + std::to_string(placed[t.kind]) + " " +
                                                 std::string(animals_name(t.kind)));
    }
    // Kinds are listed once and no count exceeds the actors placed, so the sum stays within the
    // number of actors and cannot overflow. With a sum of 0 the quest needs a jump pad, whose last
    // jump completes it.
    int asked = 0;
    for (const auto& t : q.targets) asked += t.count;
    if (asked == 0 && pads == 0) targets.fail("a quest that asks for nothing ends only on a jump pad, and has none");
    return q;
}

}  // namespace

const char* quest_actor_role_name(QuestActorRole role) {
    // The texts are string literals, so the returned pointer stays valid for the whole run. A
    // value without a row gives "".
    for (const auto& [value, text] : kRoles)
        if (value == role) return text;
    return "";
}

std::vector<QuestContent> read_quests(const std::filesystem::path& file) {
    // Needs a named variable: the readers keep a reference into it, and a temporary passed
    // straight to JsonReader would be gone before the first read.
    nlohmann::json j = JsonReader::parse_file(file);
    JsonReader top(j, file.string(), "");
    top.only({"quests"});
    JsonReader quests = top.at("quests");
    // kQuestTemplateCount is a minimum; a file may hold more templates, up to kMostQuestTemplates.
    if (quests.size(kMostQuestTemplates) < static_cast<std::size_t>(kQuestTemplateCount))
        quests.fail("expected at least " + std::to_string(kQuestTemplateCount) + " quest templates");
    std::vector<QuestContent> out;
    for (std::size_t i = 0; i < quests.size(); ++i) out.push_back(read_quest(quests.element(i), static_cast<int>(i)));
    return out;
}

}  // namespace bt
