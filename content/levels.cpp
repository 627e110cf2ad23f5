#include "content/levels.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/json_fields.h"
#include "engine/log/log.h"

namespace {

OpponentSetup stand(float x, float z, float range = 1.6f) {
  OpponentSetup o;
  o.type = EnemyType::Stationary;
  o.at = {x, z};
  o.CatchRange = range;
  return o;
}

OpponentSetup shuffle(float x, float z, float turnEvery, float range, float startMove = 0.0f) {
  OpponentSetup o;
  o.type = EnemyType::Sideways;
  o.at = {x, z};
  o.TimeUntilChange = turnEvery;
  o.CatchRange = range;
  o.startMove = startMove;
  o.trigger = {6.0f, 3.0f, 8.0f};
  return o;
}

OpponentSetup runner(float x, float z, float range) {
  OpponentSetup o;
  o.type = EnemyType::GoUpToPlayer;
  o.at = {x, z};
  o.CatchRange = range;
  o.TimeUntilChange = 1.5f;  // the shuffle once he stands before his team-mate
  o.trigger = {5.0f, 3.0f, 6.0f};
  return o;
}

OpponentSetup keeper(float z, float turnEvery, float range, glm::vec3 trigger, float x = 0.0f, float startMove = 0.0f) {
  OpponentSetup o = shuffle(x, z, turnEvery, range, startMove);
  o.isGoalKeeper = true;
  o.trigger = trigger;
  return o;
}

// Ordered from easiest to hardest: the layout table draws from the first tiers in the first leagues.
std::vector<ZoneSetup> defaultZones() {
  return {
      {"Zone_Stand_Center", {stand(0, 0)}},
      {"Zone_Stand_Pair", {stand(-3, -2), stand(3, 2)}},
      {"Zone_Stand_Offset", {stand(4, 0), stand(-1.5f, 4)}},
      {"Zone_Shuffle_Slow", {shuffle(0, 0, 3.0f, 1.9f)}},
      {"Zone_Shuffle_Pair", {shuffle(-3, -3, 2.5f, 2.0f, 1), shuffle(3, 3, 2.5f, 2.0f, -1)}},
      {"Zone_Stand_Line", {stand(-5, 0, 2.0f), stand(0, 0, 2.0f), stand(5, 0, 2.0f)}},
      {"Zone_Runner", {runner(0, 0, 2.2f)}},
      {"Zone_Shuffle_Trio", {shuffle(-5, -4, 2.0f, 2.3f), shuffle(0, 0, 2.0f, 2.3f), shuffle(5, 4, 2.0f, 2.3f)}},
      {"Zone_Runner_Guard", {runner(0, -2, 2.4f), shuffle(0, 5, 1.8f, 2.4f)}},
      {"Zone_Runner_Pair", {runner(-3, 0, 2.6f), runner(3, 0, 2.6f)}},
      {"Zone_Mixed_Four",
       {stand(-6, 3, 2.7f), shuffle(-2, 0, 1.6f, 2.7f, 1), shuffle(2, 0, 1.6f, 2.7f, -1), runner(0, -4, 2.7f)}},
      {"Zone_Fortress",
       {shuffle(-6, -4, 1.4f, 3.0f), stand(0, -2, 3.0f), shuffle(6, 0, 1.4f, 3.0f), runner(-2, 4, 3.0f),
        runner(2, 4, 3.0f)}},
  };
}

std::vector<ZoneSetup> defaultGoalkeepers() {
  // A line of four shufflers across the goal mouth, turning every `turnEvery` seconds.
  auto line = [](float turnEvery, float range, float outer, float inner) {
    std::vector<OpponentSetup> l;
    for (float x : {-outer, -inner, inner, outer}) l.push_back(shuffle(x, 0, turnEvery, range));
    return l;
  };
  auto with = [](OpponentSetup first, std::vector<OpponentSetup> rest) {
    rest.insert(rest.begin(), first);
    return rest;
  };
  // Easiest first; past the last the penalty games stay with the last. The zone stands 20 beyond
  // the penalty taker, so a keeper at z -12 stands 8 from him along the field: Quick and Agile wait
  // beside the goal line, a little more than 10 away, and come out at the taker once their first
  // shuffle towards the middle brings them within 10.
  std::vector<ZoneSetup> g{
      {"Keeper_Easy", {keeper(8, 2.6f, 1.8f, {6, 3, 8})}},
      {"Keeper_Steady", {keeper(6, 2.0f, 2.0f, {7, 3, 8})}},
      {"Keeper_Quick", {keeper(-12, 1.6f, 2.2f, {8, 3, 9}, 6.5f, -1.0f)}},
      {"Keeper_Agile", with(keeper(-11, 1.3f, 2.5f, {9, 3, 10}, -5.0f, 1.0f), line(1.2f, 2.4f, 7.5f, 2.5f))},
      {"Keeper_Wall", with(keeper(8, 0.9f, 2.8f, {10, 3, 10}), line(1.0f, 2.6f, 7.0f, 2.3f))},
  };
  g.back().opponents.push_back(shuffle(0, -5, 1.4f, 2.4f));  // and one more in front of the Wall's line
  for (ZoneSetup& z : g) z.goal = true;
  return g;
}

}  // namespace

std::vector<int> defaultLayoutEntry(int k, int zoneTemplateCount) {
  if (zoneTemplateCount <= 0 || k < 0) return {1};
  const int league = std::min(k / 12, kLeagues - 1);
  const int within = k % 12;  // 3 x match + point
  const int count = std::min(kMaxZonesPerPlay, 1 + league + within / 4);
  // The hardest tier this play may meet, and the easiest; both rise with the league.
  const int top = std::min(zoneTemplateCount, 3 + (3 * league) / 2 + within / 6);
  const int bottom = std::max(1, top - 5);
  const int span = top - bottom + 1;
  std::vector<int> zones;
  // A stride of 7 is prime to every span (at most 6), so a play's zones differ where they can.
  for (int i = 0; i < count; ++i) zones.push_back(bottom + (i * 7 + k * 3 + within) % span);
  // Later passes of a play meet the harder zones.
  std::sort(zones.begin(), zones.end());
  return zones;
}

LevelData LevelData::defaults() {
  LevelData d;
  d.zones = defaultZones();
  d.goalkeepers = defaultGoalkeepers();
  const int entries = kLeagues * 12;
  for (int k = 0; k < entries; ++k) d.layout.push_back(SubClass{defaultLayoutEntry(k, static_cast<int>(d.zones.size()))});
  return d;
}

// --- the document

namespace {

const char* typeName(EnemyType t) {
  switch (t) {
    case EnemyType::Stationary: return "Stationary";
    case EnemyType::Sideways: return "Sideways";
    case EnemyType::GoUpToPlayer: return "GoUpToPlayer";
  }
  return "Stationary";
}

// Tuning values as written in the document: two decimals are all the tables use.
double tidy(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// One zone per block, one opponent per line, so the document reads as a table.
std::string zoneToJson(const ZoneSetup& z) {
  std::string out = sky::str("    {\"name\": ", nlohmann::json(z.name).dump(), z.goal ? ", \"goal\": true" : "",
                             ", \"opponents\": [\n");
  for (size_t i = 0; i < z.opponents.size(); ++i) {
    const OpponentSetup& o = z.opponents[i];
    nlohmann::ordered_json j;
    j["type"] = typeName(o.type);
    j["x"] = tidy(o.at.x);
    j["z"] = tidy(o.at.y);
    j["CatchRange"] = tidy(o.CatchRange);
    j["TimeUntilChange"] = tidy(o.TimeUntilChange);
    j["startMove"] = tidy(o.startMove);
    j["trigger"] = {tidy(o.trigger.x), tidy(o.trigger.y), tidy(o.trigger.z)};
    if (o.isGoalKeeper) j["isGoalKeeper"] = true;
    out += "      " + j.dump() + (i + 1 < z.opponents.size() ? ",\n" : "\n");
  }
  return out + "    ]}";
}

// One zone, or nothing (with an error) when any part of it is bad.
std::optional<ZoneSetup> zoneFromJson(const content_json::Reader& r, const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) {
    r.bad(where, "is not an object");
    return std::nullopt;
  }
  ZoneSetup z;
  const content_json::Reader strict{r.origin + " " + where};
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
      name->get_ref<const std::string&>().size() > 40) {
    r.bad(where, "needs a name of 1 to 40 bytes");
    return std::nullopt;
  }
  z.name = name->get<std::string>();
  auto goal = j.find("goal");
  if (goal != j.end()) {
    if (!goal->is_boolean()) {
      r.bad(where + " goal", "is not true or false");
      return std::nullopt;
    }
    z.goal = goal->get<bool>();
  }
  const auto* ops = strict.array(j, "opponents", kMaxOpponentsPerZone);
  if (!ops || ops->empty()) {
    r.bad(where, sky::str("needs 1 to ", kMaxOpponentsPerZone, " opponents"));
    return std::nullopt;
  }
  for (const auto& oj : *ops) {
    if (!oj.is_object()) {
      r.bad(where, "has an opponent that is not an object");
      return std::nullopt;
    }
    OpponentSetup o;
    std::string type = "Stationary";
    auto t = oj.find("type");
    if (t != oj.end()) {
      if (!t->is_string()) {
        r.bad(where, "has an opponent type that is not a text");
        return std::nullopt;
      }
      type = t->get<std::string>();
    }
    if (type == "Stationary")
      o.type = EnemyType::Stationary;
    else if (type == "Sideways")
      o.type = EnemyType::Sideways;
    else if (type == "GoUpToPlayer")
      o.type = EnemyType::GoUpToPlayer;
    else {
      r.bad(where, sky::str("has the unknown opponent type \"", sky::log::outside(type), "\""));
      return std::nullopt;
    }
    strict.number(oj, "x", o.at.x, -10.0f, 10.0f);
    // Along the field the zone stands 20 units from each of its two team-mates: an opponent may
    // wait up to 2 units short of either (a runner that close robs a slow thrower).
    strict.number(oj, "z", o.at.y, -18.0f, 18.0f);
    strict.number(oj, "CatchRange", o.CatchRange, 0.0f, 10.0f);
    strict.number(oj, "TimeUntilChange", o.TimeUntilChange, 0.1f, 30.0f);
    strict.number(oj, "startMove", o.startMove, -1.0f, 1.0f);
    if (o.startMove != 0) o.startMove = o.startMove < 0 ? -1.0f : 1.0f;
    strict.vec3(oj, "trigger", o.trigger, 30.0f);
    o.trigger = glm::max(o.trigger, glm::vec3(0.1f));
    auto gk = oj.find("isGoalKeeper");
    if (gk != oj.end()) {
      if (!gk->is_boolean()) {
        r.bad(where, "has an isGoalKeeper that is not true or false");
        return std::nullopt;
      }
      o.isGoalKeeper = gk->get<bool>();
    }
    z.opponents.push_back(o);
  }
  return z;
}

// A whole list of zones, or nothing when any entry is bad (the defaults then stay, so the layout
// table's zone numbers keep meaning what they meant).
std::optional<std::vector<ZoneSetup>> zonesFromJson(const content_json::Reader& r, const nlohmann::json& d,
                                                   const char* key) {
  const auto* list = r.array(d, key, 64);
  if (!list) return std::nullopt;
  if (list->empty()) {
    r.bad(key, "is empty");
    return std::nullopt;
  }
  std::vector<ZoneSetup> out;
  for (size_t i = 0; i < list->size(); ++i) {
    auto z = zoneFromJson(r, (*list)[i], sky::str(key, "[", i, "]"));
    if (!z) {
      r.bad(key, "has a bad entry; the whole list");
      return std::nullopt;
    }
    out.push_back(std::move(*z));
  }
  return out;
}

}  // namespace

LevelData parseLevels(const std::string& text, const std::string& origin) {
  LevelData d = LevelData::defaults();
  auto doc = content_json::parseDocument(text, origin);
  if (!doc) return d;
  const content_json::Reader r{origin};
  if (auto zones = zonesFromJson(r, *doc, "zones")) d.zones = std::move(*zones);
  if (auto keepers = zonesFromJson(r, *doc, "goalkeepers")) d.goalkeepers = std::move(*keepers);

  const int zoneCount = static_cast<int>(d.zones.size());
  if (const auto* layout = r.array(*doc, "layout", 4096)) {
    std::vector<SubClass> table;
    bool ok = !layout->empty();
    for (size_t k = 0; ok && k < layout->size(); ++k) {
      const auto& e = (*layout)[k];
      ok = e.is_array() && !e.empty() && e.size() <= static_cast<size_t>(kMaxZonesPerPlay);
      SubClass entry;
      for (size_t i = 0; ok && i < e.size(); ++i) {
        ok = e[i].is_number_integer() && e[i].get<long long>() >= 1 && e[i].get<long long>() <= zoneCount;
        if (ok) entry.ZoneNumbers.push_back(static_cast<int>(e[i].get<long long>()));
      }
      if (!ok)
        r.bad(sky::str("layout[", k, "]"),
              sky::str("must list 1 to ", kMaxZonesPerPlay, " zone numbers from 1 to ", zoneCount, "; the whole table"));
      table.push_back(std::move(entry));
    }
    if (ok) {
      d.layout = std::move(table);
      return d;
    }
    if (layout->empty()) r.bad("layout", "is empty");
  }
  // The default table was made for the default zones; keep it valid for a replaced zone list,
  // whether the document had no table or a refused one.
  for (SubClass& e : d.layout)
    for (int& z : e.ZoneNumbers) z = std::min(z, zoneCount);
  return d;
}

LevelData loadLevels(const std::filesystem::path& file) {
  auto text = content_json::readDocumentText(file);
  if (!text) return LevelData::defaults();
  return parseLevels(*text, sky::log::path(file));
}

std::string levelsToJson(const LevelData& data) {
  auto zones = [](const std::vector<ZoneSetup>& list) {
    std::string out = "[\n";
    for (size_t i = 0; i < list.size(); ++i) out += zoneToJson(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
    return out + "  ]";
  };
  std::string out = "{\n  \"zones\": " + zones(data.zones) + ",\n  \"goalkeepers\": " + zones(data.goalkeepers) +
                    ",\n  \"layout\": [\n";
  for (size_t k = 0; k < data.layout.size(); ++k) {
    // A comment-free document: the league and match of each row follow from its position.
    out += "    " + nlohmann::json(data.layout[k].ZoneNumbers).dump() + (k + 1 < data.layout.size() ? ",\n" : "\n");
  }
  return out + "  ]\n}\n";
}
