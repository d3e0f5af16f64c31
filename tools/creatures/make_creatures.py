#!/usr/bin/env python3
"""Writes the beasts of the bundled content from the species table below.

Rewrites the "MonsterManager.*" keys of content/data/creatures.json (the
element and rarity keys stay as they are and give the ids the table's names
stand for) and the beasts' texts in every content/texts/<lang>.json (English
everywhere until translations exist). Run it from anywhere after editing the
table: python3 tools/creatures/make_creatures.py
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CREATURES = ROOT / "content" / "data" / "creatures.json"
TEXTS = ROOT / "content" / "texts"

# Species: id, element, rarity, name, stages, breeding scarcity (-1: never bred).
# The first six are the starters, in the order of their elements at the start.
SPECIES = [
    (21, "flame", "common", "Embercub", 3, 1),
    (484, "flora", "common", "Sproutle", 3, 1),
    (239, "aquatic", "common", "Finnick", 3, 1),
    (534, "snow", "common", "Frostling", 3, 1),
    (105, "terra", "common", "Pebblit", 3, 1),
    (66, "lightning", "common", "Zapkit", 3, 1),
    (201, "flame", "uncommon", "Cinderwing", 2, 2),
    (202, "flora", "uncommon", "Thornwing", 3, 2),
    (203, "aquatic", "uncommon", "Tidewing", 1, 2),
    (204, "snow", "uncommon", "Sleetwing", 2, 2),
    (205, "terra", "uncommon", "Shalewing", 3, 2),
    (206, "lightning", "uncommon", "Sparkwing", 1, 2),
    (301, "flame", "rare", "Blazehorn", 3, 3),
    (302, "flora", "rare", "Mosshorn", 1, 3),
    (303, "aquatic", "rare", "Coralhorn", 2, 3),
    (304, "snow", "rare", "Rimehorn", 3, 3),
    (305, "terra", "rare", "Cragshorn", 1, 3),
    (306, "lightning", "rare", "Voltshorn", 2, 3),
    (401, "flame", "elite", "Pyrefang", 1, 4),
    (402, "flora", "elite", "Bramblefang", 2, 4),
    (403, "aquatic", "elite", "Reeffang", 3, 4),
    (404, "snow", "elite", "Glacifang", 1, 4),
    (405, "terra", "elite", "Boulderfang", 2, 4),
    (406, "lightning", "elite", "Stormfang", 3, 4),
    (501, "flame", "epic", "Infernoclaw", 2, 5),
    (502, "flora", "epic", "Wildclaw", 3, 5),
    (503, "aquatic", "epic", "Abyssclaw", 1, 5),
    (504, "snow", "epic", "Blizzardclaw", 2, 5),
    (505, "terra", "epic", "Quakeclaw", 3, 5),
    (506, "lightning", "epic", "Thunderclaw", 1, 5),
    (601, "flame", "legendary", "Solarcrown", 3, 8),
    (602, "flora", "legendary", "Verdantcrown", 1, 8),
    (603, "aquatic", "legendary", "Tidalcrown", 2, 8),
    (604, "snow", "legendary", "Aurora Crown", 3, 8),
    (605, "terra", "legendary", "Titancrown", 1, 8),
    (606, "lightning", "legendary", "Tempestcrown", 2, 8),
]
# The boss: met in battle only, in two skins.
BOSS = (700, "terra", "legendary", "Gloomtitan", 3, -1)
BOSS_SKINS = 2

# The highest level of each stage, by stage count.
STAGE_MAX_LEVELS = {1: [100], 2: [15, 100], 3: [10, 20, 100]}
STAGE_SUFFIXES = ["", " Prime", " Ascended"]
# Loot items needed to leave a stage (moon ore, then star dust), and the
# species that need more: Thornwing leaves its first stage for two sun shards
# and a comet glass.
STAGE_REQUIRED_LOOT = [300, 301]
STAGE_REQUIRED_LOOT_BY_SPECIES = {202: [[7, 7, 9], [301]]}

# Skills: id, text tag, trigger word (None: passive), conditions, action timing, actions, effect file.
# Percent-based values are fractions; cooldowns and timers are ticks.
# Together they use every trigger, condition and action word of the battle.
SKILLS = [
    (1, "first_strike", "battle start", [{"m_Type": "percent chance", "m_Target": "owner", "m_IsTrue": True, "m_Chance": 0.5}],
     0, [{"m_Type": "atb change", "m_Target": "owner", "m_ShapeId": -1, "m_PercentBased": True, "m_Value": 0.5}], "fx/haste.anim"),
    (2, "chill", "on attack", [{"m_Type": "cooldown", "m_Target": "owner", "m_IsTrue": True, "m_Timer": 90}],
     2, [{"m_Type": "status effect", "m_Target": "target", "m_StatusId": 1}], "fx/chill.anim"),
    (3, "mend", "take damage", [{"m_Type": "health", "m_Target": "owner", "m_IsTrue": True, "m_Op": 1, "m_HealthPercent": 0.25}],
     3, [{"m_Type": "heal", "m_Target": "owner", "m_PercentBased": True, "m_Value": 0.2}], "fx/mend.anim"),
    (5, "rally", "on ally attack", [{"m_Type": "side compare", "m_Target": "friend", "m_IsTrue": True, "m_SideCompare": True}],
     1, [{"m_Type": "bonus damage", "m_Target": "target", "m_ShapeId": -1, "m_PercentBased": True, "m_Value": 0.15}], "fx/rally.anim"),
    (6, "bulwark", "on defend", [{"m_Type": "status type", "m_Target": "owner", "m_IsTrue": True, "m_StatusTypeId": 2, "m_HasStatus": False}],
     1, [{"m_Type": "defend", "m_Target": "owner", "m_PercentBased": True, "m_Value": 0.8},
         {"m_Type": "status effect", "m_Target": "owner", "m_StatusId": 5}], "fx/bulwark.anim"),
    (7, "guardian", "on ally defend", [{"m_Type": "position", "m_Target": "friend", "m_IsTrue": True, "m_Positions": [0, 1, 2]}],
     0, [{"m_Type": "meatshield", "m_Target": "owner", "m_PercentBased": True, "m_Value": 0.3}], "fx/guardian.anim"),
    (8, "aftershock", "post take damage", [{"m_Type": "element compare", "m_Target": "target", "m_IsTrue": True, "m_ElementCompare": 1}],
     3, [{"m_Type": "bonus attack", "m_Target": "target", "m_Value": 1}], "fx/aftershock.anim"),
    (9, "finisher", "post attack", [{"m_Type": "on status type", "m_Target": "target", "m_IsTrue": True, "m_StatusTypeId": 1}],
     3, [{"m_Type": "ko", "m_Target": "target"}], "fx/finisher.anim"),
    (10, "shockwave", "post defend", [{"m_Type": "element", "m_Target": "owner", "m_IsTrue": True, "m_ElementId": 6}],
     3, [{"m_Type": "bonus damage", "m_Target": "target", "m_ShapeId": 2, "m_Value": 5},
         {"m_Type": "status effect", "m_Target": "target", "m_StatusId": 4}], "fx/shockwave.anim"),
    (11, "war_cry", "on post ally defend", [{"m_Type": "duplicate element", "m_Target": "friend", "m_IsTrue": True}],
     3, [{"m_Type": "atb change", "m_Target": "friend", "m_ShapeId": -1, "m_Value": 6}], "fx/war_cry.anim"),
    (12, "leech", "on time", [{"m_Type": "ready", "m_Target": "owner", "m_IsTrue": True}],
     2, [{"m_Type": "drain life", "m_Target": "target", "m_PercentBased": True, "m_Value": 0.1},
         {"m_Type": "status effect", "m_Target": "target", "m_StatusId": 2}], "fx/leech.anim"),
    (13, "cleanse", "on ready", [{"m_Type": "duplicate monster", "m_Target": "friend", "m_IsTrue": False}],
     0, [{"m_Type": "remove status type", "m_Target": "friend", "m_ShapeId": -1, "m_StatusTypeId": 1}], "fx/cleanse.anim"),
    (14, "bloom", "on entity heal", [{"m_Type": "position absolute", "m_Target": "owner", "m_IsTrue": True, "m_Positions": [0]}],
     3, [{"m_Type": "block", "m_Target": "owner", "m_Value": 10},
         {"m_Type": "status effect", "m_Target": "owner", "m_StatusId": 3}], "fx/bloom.anim"),
    (15, "purge", "on entity status", [{"m_Type": "percent chance", "m_Target": "owner", "m_IsTrue": True, "m_Chance": 0.3}],
     3, [{"m_Type": "remove trigger status", "m_Target": "owner"}], "fx/purge.anim"),
    (16, "linger", "on entity battle start", [{"m_Type": "status type", "m_Target": "target", "m_IsTrue": True, "m_StatusTypeId": 2, "m_HasStatus": True}],
     3, [{"m_Type": "multiply trigger status time", "m_Target": "target", "m_Value": 1}], "fx/linger.anim"),
    (18, "sweep", None, [], 0, [{"m_Type": "shape attack", "m_Target": "owner", "m_ShapeId": 5}], "fx/sweep.anim"),
    (19, "toughness", None, [], 0, [{"m_Type": "stat boost", "m_Target": "owner", "m_Stat": 1, "m_Value": 0.1}],
     "fx/toughness.anim"),
    (20, "lingering_ward", "on attack", [], 100, [{"m_Type": "heal", "m_Target": "owner", "m_Value": 5}],
     "fx/lingering_ward.anim"),
    (17, "second_wind", "on attack blocked", [{"m_Type": "health", "m_Target": "owner", "m_IsTrue": True, "m_Op": 1, "m_HealthPercent": 0.1}],
     3, [{"m_Type": "revive", "m_Target": "owner", "m_PercentBased": True, "m_Value": 0.25}], "fx/second_wind.anim"),
]
# Group skills: id, text tag, members.
GROUP_SKILLS = [(4, "elemental_set", [1, 3])]
SKILL_TEXTS = {
    "first_strike": ("First Strike", "Sometimes acts sooner at the start of a battle."),
    "chill": ("Chill", "Slows the target for two turns."),
    "mend": ("Mend", "Heals itself when badly hurt."),
    "rally": ("Rally", "Adds damage when an ally attacks."),
    "bulwark": ("Bulwark", "Braces itself when defending."),
    "guardian": ("Guardian", "Takes hits meant for the front row."),
    "aftershock": ("Aftershock", "Strikes back at a weaker element."),
    "finisher": ("Finisher", "May knock out a slowed target."),
    "shockwave": ("Shockwave", "Strikes a group of foes after defending and stuns the attacker."),
    "war_cry": ("War Cry", "Hurries allies of its element."),
    "leech": ("Leech", "Drains life and burns the target."),
    "cleanse": ("Cleanse", "Lifts slows from its allies."),
    "bloom": ("Bloom", "Blocks and regrows when healed."),
    "purge": ("Purge", "May shake off a status."),
    "linger": ("Linger", "Makes burns last twice as long."),
    "second_wind": ("Second Wind", "Rises again once after a blocked attack."),
    "elemental_set": ("Elemental Set", "First Strike and Mend together."),
    "sweep": ("Sweep", "Its attacks sweep the whole row."),
    "toughness": ("Toughness", "A tenth more defense."),
    "lingering_ward": ("Lingering Ward", "A ward that never gets to act."),
}

# Statuses: id, text tag, type ids, harmful, display code, turns, time (ticks), heals, hits, actions.
# Percent-based values are fractions.
STATUSES = [
    (1, "chilled", [1], True, 1, 2, 0, 0, 0, [{"m_Type": "atb speed change", "m_Value": 1.25}]),
    (2, "burning", [2], True, 2, 3, 150, 0, 0, [{"m_Type": "damage per turn", "m_PercentBased": True, "m_Value": 0.05},
                                                {"m_Type": "damage per time", "m_PercentBased": True, "m_Value": 0.02,
                                                 "m_OnTime": 30}]),
    (3, "regrowth", [3], False, 0, 0, 150, 3, 0, [{"m_Type": "heal per time", "m_PercentBased": True, "m_Value": 0.03,
                                                   "m_OnTime": 30},
                                                  {"m_Type": "multiply healing", "m_Value": 1.5}]),
    (4, "stunned", [1], True, 1, 0, 0, 0, 1, [{"m_Type": "atb freeze", "m_Value": 1},
                                              {"m_Type": "remove on damage", "m_Value": 1}]),
    (5, "empowered", [3], False, 0, 2, 0, 0, 0, [{"m_Type": "stat change", "m_PercentBased": True, "m_Value": 1.2},
                                                 {"m_Type": "multiply damage", "m_Value": 0.8}]),
]
STATUS_TEXTS = {
    "chilled": ("Chilled", "Acts more slowly."),
    "burning": ("Burning", "Loses health over time."),
    "regrowth": ("Regrowth", "Regains health over time."),
    "stunned": ("Stunned", "Cannot act until hit."),
    "empowered": ("Empowered", "Hits harder."),
}
# Status types: id, tint, effect file.
STATUS_TYPES = [(1, 0x8080FF, "fx/slowed.anim"), (2, 0xFF6020, "fx/harmed.anim"), (3, 0x60FF60, "fx/boon.anim")]
# Attack shapes: id, positions (column, row offsets): a single cell, a wedge, a column, a cross, a row.
SHAPES = [(1, [(0, 0)]), (2, [(0, 0), (1, 0), (0, 1)]), (3, [(0, 0), (0, 1), (0, 2)]),
          (4, [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]), (5, [(0, 0), (-1, 0), (1, 0)])]

# Each element's own skills and its stage options (A, B).
ELEMENT_SKILLS = {
    "flame": ([1, 12], [9], [16]),
    "flora": ([3, 14], [13], [5]),
    "aquatic": ([2, 13], [3], [15]),
    "snow": ([2, 9], [4], [7]),
    "terra": ([6, 7], [8], [17]),
    "lightning": ([10, 5], [11], [1]),
}
RARITIES = ["common", "uncommon", "rare", "elite", "epic", "legendary"]


def vector(alias, items):
    return {"$vector": alias, "items": items}


def filename(name):
    return {"$class": "com.vexmoor.engine.vo.FilenameTagVO", "_filename": name}


def slug(name):
    return name.lower().replace(" ", "_")


def stage_names(name, stages):
    return [name + STAGE_SUFFIXES[stage] for stage in range(stages)]


def monster(row, element_ids, rarity_ids, skins):
    monster_id, element, rarity, name, stages, scarcity = row
    order = RARITIES.index(rarity)
    index = list(ELEMENT_SKILLS).index(element)
    base, option_a, option_b = ELEMENT_SKILLS[element]
    evos = []
    for stage, max_level in enumerate(STAGE_MAX_LEVELS[stages]):
        last = stage == stages - 1
        evos.append({
            "m_DebugName": f"{name} {stage}",
            "m_NameTag": f"stage_{monster_id}_{stage}",
            "m_MaxLevel": max_level,
            "m_OptionASkillIds": vector("int", option_a),
            "m_OptionBSkillIds": vector("int", option_b),
            "m_RequiredLootIds": vector("int", [] if last else STAGE_REQUIRED_LOOT_BY_SPECIES.get(
                monster_id, [[loot] for loot in STAGE_REQUIRED_LOOT])[stage]),
        })
    return {
        "id": monster_id,
        "name": f"monster_{monster_id}",
        "scale": 1.0,
        "height": 1.5,
        "nameTag": f"monster_{monster_id}_name",
        "debugName": name,
        # Attack, defense, speed, health (health follows the rarity alone).
        "statCoeffs": vector("Number", [float(90 + 14 * order + 4 * index), float(90 + 12 * order + 3 * (5 - index)),
                                        float(18 + 2 * (index % 3)), 100.0]),
        "elementId": element_ids[element],
        "rarityId": rarity_ids[rarity],
        "m_BreedingScarcity": scarcity,
        "m_LunarProductionPerHour": -1,
        "m_SpaceShipSlots": -1,
        "lootTable": 0,
        "descTag": f"monster_{monster_id}_desc",
        "isLive": scarcity != -1,
        "m_Skills": vector("int", base),
        "m_Skins": vector("int", skins),
        "m_Evos": vector("com.vexmoor.engine.vo.MonsterEvoVO", evos),
    }


# Species drawn by the bundled creature libraries (front and back): every
# animation from both sides, the idle variations, the attack's sound, and the
# back of the hit mirrored.
LIBRARY_ART_SPECIES = {21}
LIBRARY_ART_ANIMS = ("idle", "walk", "attack", "hit", "death", "idle2", "idle3")


def library_art_file(anim, rot):
    entry = {"_filename": "reel/creature.zip" if rot == 0 else "reel/creature_back.zip", "animName": anim, "rot": rot}
    if anim == "attack":
        entry["sound"] = "monster_attack"
    if anim == "hit" and rot == 1:
        entry["xflip"] = True
    return entry


def skin(skin_id, name, stages, variant, species_id=None):
    art = slug(name) + ("" if variant == 0 else f"_v{variant}")
    evos = []
    for stage in range(stages):
        if species_id in LIBRARY_ART_SPECIES:
            files = [library_art_file(anim, rot) for anim in LIBRARY_ART_ANIMS for rot in (0, 1)]
        else:
            files = [{"_filename": f"monsters/{art}_{stage}_{anim}{back}.anim", "animName": anim, "rot": rot}
                     for anim in ("idle", "walk") for rot, back in ((0, ""), (1, "_back"))]
        evos.append({
            "m_Filenames": vector("com.vexmoor.engine.vo.FilenameTagVO", files),
            "m_HudFilenames": vector("com.vexmoor.engine.vo.FilenameTagVO",
                                     [{"_filename": f"hud/{art}_{stage}_portrait.png"},
                                      {"_filename": f"hud/{art}_{stage}_full.png"}]),
        })
    return {"m_Id": skin_id, "m_Evos": vector("com.vexmoor.engine.vo.MonsterSkinEvoVO", evos)}


def skill(row):
    skill_id, tag, trigger, conditions, timing, actions, effect = row
    conditions = [dict(c, **({"m_Positions": vector("int", c["m_Positions"])} if "m_Positions" in c else {}))
                  for c in conditions]
    record = {
        "m_Id": skill_id,
        "m_Name": f"skill_{tag}",
        "m_Description": f"skill_{tag}_desc",
        "m_Trigger": {"$class": "com.vexmoor.engine.vo.SkillTriggerVO", "m_Type": trigger,
                      "m_Conditions": vector("com.vexmoor.engine.vo.SkillTriggerConditionVO", conditions)},
        "m_ActionTiming": timing,
        "m_Actions": vector("com.vexmoor.engine.vo.SkillActionVO", actions),
        "m_Effects": vector("com.vexmoor.engine.vo.MonsterSkillEffectVO",
                            [{"m_Target": actions[0]["m_Target"], "m_Filename": filename(effect), "m_Anim": "play"}]),
    }
    # A skill without a trigger is passive: read for its shape and stat boosts.
    if trigger is None:
        del record["m_Trigger"]
    return record


def main():
    creatures = json.loads(CREATURES.read_text())
    element_ids = {e["m_Name"]: e["m_Id"] for e in creatures["ElementManager.s_Elements"]["items"]}
    rarity_ids = {r["m_Name"]: r["m_Id"] for r in creatures["MonsterRarityManager.s_RarityTags"]["items"]}

    monsters, skins, texts = [], [], {}
    for row in SPECIES + [BOSS]:
        monster_id, _, _, name, stages, _ = row
        skin_ids = [1000 + monster_id + variant for variant in range(BOSS_SKINS if row == BOSS else 1)]
        monsters.append(monster(row, element_ids, rarity_ids, skin_ids))
        skins += [skin(skin_id, name, stages, variant, monster_id) for variant, skin_id in enumerate(skin_ids)]
        texts[f"monster_{monster_id}_name"] = name
        texts[f"monster_{monster_id}_desc"] = (
            "#name is one of the six first companions of every tamer." if monster_id in (21, 484, 239, 534, 105, 66)
            else "#name rules the depths of the campaign." if row == BOSS
            else "#name is a wild beast of the outer planets.")
        for stage, stage_name in enumerate(stage_names(name, stages)):
            texts[f"stage_{monster_id}_{stage}"] = stage_name

    skills = [skill(row) for row in SKILLS]
    skills += [{"m_Id": skill_id, "m_Name": f"skill_{tag}", "m_Description": f"skill_{tag}_desc", "m_Group": True,
                "m_GroupSkills": vector("int", members)} for skill_id, tag, members in GROUP_SKILLS]
    skills.sort(key=lambda s: s["m_Id"])
    for tag, (title, desc) in SKILL_TEXTS.items():
        texts[f"skill_{tag}"], texts[f"skill_{tag}_desc"] = title, desc
    statuses = [{
        "m_Id": status_id, "m_Name": f"status_{tag}", "m_Description": f"status_{tag}_desc",
        "m_Types": vector("int", types), "m_StartEffect": filename(f"fx/{tag}_start.anim"), "m_ShowPopup": True,
        "m_PopupString": f"status_{tag}", "m_Negative": negative, "m_NegativeType": negative_type,
        "m_StatusIcon": filename(f"hud/status_{tag}.png"), "m_Turns": turns, "m_Time": time, "m_Heals": heals,
        "m_Hits": hits, "m_Actions": vector("com.vexmoor.engine.vo.MonsterStatusActionVO", actions),
    } for status_id, tag, types, negative, negative_type, turns, time, heals, hits, actions in STATUSES]
    for tag, (title, desc) in STATUS_TEXTS.items():
        texts[f"status_{tag}"], texts[f"status_{tag}_desc"] = title, desc

    creatures["MonsterManager.tagsArray"] = vector("com.vexmoor.engine.MonsterTag", monsters)
    creatures["MonsterManager.s_SkinArray"] = vector("com.vexmoor.engine.MonsterSkinTag", skins)
    creatures["MonsterManager.s_ShapeArray"] = vector("com.vexmoor.managers.vo.MonsterModShape", [
        {"m_Id": shape_id, "m_Positions": vector("com.vexmoor.managers.vo.IntPoint",
                                                 [{"m_X": x, "m_Y": y} for x, y in positions])}
        for shape_id, positions in SHAPES])
    creatures["MonsterManager.s_SkillArray"] = vector("com.vexmoor.engine.vo.MonsterSkillVO", skills)
    creatures["MonsterManager.s_StatusArray"] = vector("com.vexmoor.engine.vo.MonsterStatusVO", statuses)
    creatures["MonsterManager.s_StatusTypeArray"] = vector("com.vexmoor.engine.vo.MonsterStatusTypeVO", [
        {"m_Id": type_id, "m_Tint": tint, "m_Effect": filename(effect)} for type_id, tint, effect in STATUS_TYPES])
    CREATURES.write_text(json.dumps(creatures, indent=2, ensure_ascii=False) + "\n")

    for path in sorted(TEXTS.glob("*.json")):
        table = json.loads(path.read_text())
        messages = table["messages"]
        for key, text in texts.items():
            # Translations already made stay.
            if path.stem == "en" or key not in messages:
                messages[key] = text
        path.write_text(json.dumps(table, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
