#!/usr/bin/env python3
"""Writes data/seed/55_animal_types.sql: the animal types (t_type_animal).

Developer tool, not run by the build; its output is committed. Python 3 standard
library only.

    python3 data/tools/gen_animal_types.py > data/seed/55_animal_types.sql

The table of the nitrates action programme that gives, per animal type and housing
system, the yearly quantity of natural fertiliser and its nitrogen content (Dz.U. 2023
poz. 244; in the 2018 text annex 6, table 9) could not be read, nor its livestock-unit
table (annex 1). The figures below are therefore built by the rules written in this
file, from the few advisory figures found. Each rule names its source; where the real
table becomes available, put its figures into TYPES as explicit per-system values
(see CATTLE_SHALLOW for the form) and regenerate.

Rules, per head and year, for the housing systems that apply to the type's group:

  N     nitrogen per head after housing and storage losses, kg N:
        cattle: the shallow-litter figures of the top agrar Polska worked example
          ("Jak sporządzić plan nawożenia"), manure plus liquid manure;
        sows: 4.6 m3 of slurry at 4.3 kg N/m3 (same worked example);
        all other animals: 50 x DJP^0.75. The 50 kg N per DJP is the level of the
          non-lactating cattle of the worked example (in-calf heifers 43.9 kg N per DJP,
          calves 59.7) and equals the rule of thumb of 10 t of manure per DJP (SGGW course
          note) at 5 kg N per t (terazpole.pl, ppr.pl, Hodowca Bydła 4/2013); the power
          0.75 scales excretion with metabolic body weight, so that a laying hen gets
          0.8 kg N, a fattening pig 11.4 kg N and a ewe 8.9 kg N a year, which is the
          order of the excretion figures of the animal-nutrition literature.
  deep litter (gl)   cattle: manure and liquid manure of shallow litter together (the
        bedding keeps the urine): mass = manure t + liquid manure m3, N = both;
        mammals: N at 5.0 kg N/t (general manure content, sources above);
        birds: N at 13 kg N/t (poultry manure, farmer.pl "Nawóz z kurnika").
  shallow litter (pl)   cattle: the worked example (or scaled from it, see TYPES);
        others: 80 % of N in manure at 5.0 kg N/t, 20 % in liquid manure at 2.5 kg N/m3
        (Wiadomości Rolnicze Polska, July 2021: liquid manure 2-2.5 kg N/m3).
  litter-free (bz)   cattle slurry: N at 4.5 kg N/m3 (Wiadomości Rolnicze Polska,
        April 2022, cattle slurry); pig slurry: N at 4.3 kg N/m3 (sow slurry of the worked
        example); poultry droppings: N at 13 kg N/t (as deep-litter poultry manure);
        droppings of fur animals, rabbits and chinchillas: N at 10 kg N/t (no bedding
        dilutes them: twice general manure, below poultry droppings).
  open system (so)   the deep-litter figures (the excreta are gathered with the bedding of
        the shelter).

Quantities are rounded to three significant digits, contents to two decimals.
A system that does not apply to the group (flag 0) carries 0 production and content.
"""

import sys

# Housing systems per group: G deep litter, P shallow litter, B litter-free, S open system.
# They are exactly the systems for which the natural-fertiliser catalogue of the program
# has an entry of the group (codes 1100/1200/1300 -> G/P, 1400/1500 -> B, 2200 -> S).
GROUP_SYSTEMS = {
    1: "GPBS", 2: "GPBS", 3: "GPBS", 4: "GPS", 5: "GPS", 6: "GS", 7: "GS", 8: "GS",
    9: "G", 10: "G", 11: "G", 12: "B", 13: "B", 14: "B", 15: "B", 16: "PBS", 17: "PBS",
    18: "GB", 19: "GBS", 20: "GS", 21: "GS", 28: "GS", 29: "GB", 31: "G", 32: "G",
}
BIRDS = {19, 20, 21, 29}
DROPPINGS_OTHER = {12, 13, 14, 15, 16, 17, 18}   # solid droppings, not poultry
PIGS = {3}
CATTLE = {1, 2}

# Sources of livestock units, quoted in the comment of each type.
EIA = "DJP table of Dz.U. 2010 nr 213 poz. 1397 (environmental impact), row \"%s\""
EXAM = "vocational exam ROL.11 on the programme's 60 DJP threshold, \"%s\""
UPDATE = "the figure the program's update to 1.6.1 writes"
WEIGHT = "live weight of about %d kg / 500 kg per DJP"
GUS = "GUS livestock units, \"%s\""

# Shallow-litter figures of cattle: (manure t, kg N/t, liquid manure m3, kg N/m3, basis).
WORKED = "top agrar Polska worked example, \"%s\""
CATTLE_SHALLOW = {
    "cow_high": (16.2, 4.0, 8.4, 3.8, WORKED % "krowy mleczne o wydajności pow. 8 tys. l"),
    "cow_mid": (14.6, 4.0, 7.6, 3.8, "0.9 x the >8000 l cow of the worked example"),
    "cow_low": (13.0, 4.0, 6.7, 3.8, "0.8 x the >8000 l cow of the worked example"),
    "suckler": (9.7, 4.0, 5.0, 3.8, "0.6 x the >8000 l cow (no milk output) of the worked example"),
    "in_calf": (8.5, 3.2, 5.4, 3.1, WORKED % "jałówki cielne"),
    "over_1y": (6.0, 2.8, 5.8, 2.7, WORKED % "jałówki pow. 1. roku"),
    "half_1y": (2.6, 2.8, 2.4, 3.1, "calves and heifers over a year of the worked example, interpolated by DJP (0.15 -> 0.3 -> 0.8)"),
    "calves": (1.6, 2.8, 1.4, 3.2, WORKED % "cielęta do 6. mies."),
    "bulls": (11.9, 3.2, 7.6, 3.1, "in-calf heifers of the worked example x 1.4 (DJP 1.4 against 1.0)"),
}

H03_SOW = "top agrar Polska worked example, \"lochy\" (4.6 m3 at 4.3 kg N/m3)"

# (id, group, name, DJP, DJP basis, months in group, shallow-litter key for cattle or None,
#  war_kon)
W_PIGS = 0.79   # the programme's factor "w" for pigs fed low-protein diets with synthetic
                # amino acids, as the top agrar Polska worked example applies it
TYPES = [
    # --- dairy cattle: the age and sex classes of the animal-register import (1, 3, 5-10)
    #     and two more milk-yield classes of cows (2, 4)
    (10, 1, "Cielęta do 6 miesięcy (jałówki i byczki)", 0.15, EIA % "Cielęta do ½ roku", 6, "calves", 1),
    (7, 1, "Jałówki od 6 miesięcy do 1 roku", 0.3, EIA % "Jałówki od ½ do 1 roku", 6, "half_1y", 1),
    (9, 1, "Byczki od 6 miesięcy do 1 roku", 0.3, EIA % "Jałówki od ½ do 1 roku" + ", taken for young bulls of the same age", 6, "half_1y", 1),
    (6, 1, "Jałówki od 1 roku do 1,5 roku", 0.8, EIA % "jałówki pow. 1. roku", 6, "over_1y", 1),
    (8, 1, "Byczki od 1 roku do 1,5 roku", 0.8, EIA % "jałówki pow. 1. roku" + ", taken for young bulls of the same age", 6, "over_1y", 1),
    (5, 1, "Jałówki od 1,5 roku do 27 miesięcy (w tym cielne)", 1.0, EIA % "Jałówki cielne", 8.6, "in_calf", 1),
    (1, 1, "Buhaje i byczki powyżej 1,5 roku", 1.4, EIA % "Buhaje", 12, "bulls", 1),
    (3, 1, "Krowy i jałówki w wieku od 27 miesięcy (wydajność 6000-8000 l mleka)", 1.2, EXAM % "krowy", 12, "cow_mid", 1),
    (2, 1, "Krowy mleczne o wydajności do 6000 l mleka", 1.2, EXAM % "krowy", 12, "cow_low", 1),
    (4, 1, "Krowy mleczne o wydajności powyżej 8000 l mleka", 1.2, EXAM % "krowy", 12, "cow_high", 1),
    # --- beef cattle: the classes of the animal-register import (103, 104, 107-112)
    (112, 2, "Cielęta do 6 miesięcy (jałówki i byczki)", 0.15, EIA % "Cielęta do ½ roku", 6, "calves", 1),
    (109, 2, "Jałówki od 6 miesięcy do 1 roku", 0.3, EIA % "Jałówki od ½ do 1 roku", 6, "half_1y", 1),
    (111, 2, "Byczki od 6 miesięcy do 1 roku", 0.3, EIA % "Jałówki od ½ do 1 roku" + ", taken for young bulls of the same age", 6, "half_1y", 1),
    (108, 2, "Jałówki od 1 roku do 1,5 roku", 0.8, EIA % "jałówki pow. 1. roku", 6, "over_1y", 1),
    (110, 2, "Byczki (opasy) od 1 roku do 1,5 roku", 0.8, EIA % "jałówki pow. 1. roku" + ", taken for young bulls of the same age", 6, "over_1y", 1),
    (107, 2, "Jałówki od 1,5 roku do 27 miesięcy (w tym cielne)", 1.0, EIA % "Jałówki cielne", 8.6, "in_calf", 1),
    (103, 2, "Buhaje i opasy powyżej 1,5 roku", 1.4, EIA % "Buhaje", 12, "bulls", 1),
    (104, 2, "Krowy mamki i jałówki w wieku od 27 miesięcy", 1.0, EIA % "Krowy", 12, "suckler", 1),
    # --- pigs; months: piglets up to 2 months and weaners 2-4 months (the age limits of the
    #     average-stock example of Dz.U. 2018 poz. 1339), fatteners about 4 months from 30 kg
    #     to slaughter (estimate)
    (17, 3, "Prosięta", 0.01, UPDATE, 2, None, W_PIGS),
    (18, 3, "Warchlaki", 0.04, UPDATE, 2, None, W_PIGS),
    (19, 3, "Tuczniki, loszki i knurki Hodowlane", 0.14, EIA % "Tuczniki" + "; the same 0.14 in the " + EXAM % "tuczniki", 4, None, W_PIGS),
    (15, 3, "Lochy (maciory) i loszki prośne", 0.35, EIA % "Maciory", 12, None, W_PIGS),
    (16, 3, "Knury", 0.4, EIA % "Knury", 12, None, W_PIGS),
    # --- horses
    (25, 4, "Ogiery, klacze i wałachy", 1.2, EIA % "Ogiery, klacze, wałachy", 12, None, 1),
    (26, 4, "Źrebięta do 1/2 roku", 0.3, EIA % "Źrebaki do 1/2 roku", 6, None, 1),
    (27, 4, "Źrebięta od 1/2 roku do 1 roku", 0.5, EIA % "Źrebaki od ½ do 1 roku", 6, None, 1),
    (28, 4, "Źrebięta od 1 roku do 2 lat", 0.8, EIA % "Źrebaki od 1 roku do 2 lat", 12, None, 1),
    (29, 4, "Źrebięta powyżej 2 lat", 1.0, EIA % "Źrebaki powyżej 2 lat", 12, None, 1),
    (30, 5, "Konie ras małych (hucuły, koniki polskie, kuce)", 0.6, EIA % "Małe konie: hucuły, koniki polskie, kuce", 12, None, 1),
    (31, 5, "Źrebięta ras małych do 1 roku", 0.2, "half of the small horse's share as for large-horse foals (0.3-0.5 of 1.2)", 12, None, 1),
    # --- sheep
    (20, 6, "Owce (maciorki) powyżej 1,5 roku", 0.1, EIA % "Owce powyżej 1 i ½ roku", 12, None, 1),
    (21, 6, "Tryki powyżej 1,5 roku", 0.12, EIA % "Tryki powyżej 1 i ½ roku", 12, None, 1),
    (22, 6, "Jarlaki maciorki (od 3,5 miesiąca do 1,5 roku)", 0.1, EIA % "Jarlaki maciory", 12, None, 1),
    (23, 6, "Jarlaki tryczki (od 3,5 miesiąca do 1,5 roku)", 0.08, EIA % "Jarlaki tryczki", 12, None, 1),
    (24, 6, "Jagnięta do 3,5 miesiąca", 0.05, EIA % "Jagnięta do 3 i 1/2 miesiąca", 3.5, None, 1),
    # --- deer, mules, donkeys, buffalo
    (32, 7, "Daniele", 0.12, EIA % "Daniele", 12, None, 1),
    (33, 7, "Jelenie sika", 0.12, "the fallow-deer share of " + EIA % "Daniele" + " (sika deer are of the same size)", 12, None, 1),
    (34, 8, "Jelenie szlachetne", 0.29, EIA % "Jelenie", 12, None, 1),
    (35, 9, "Muły", 0.8, GUS % "koniowate", 12, None, 1),
    (36, 10, "Osły", 0.5, WEIGHT % 250, 12, None, 1),
    (37, 11, "Bawoły domowe", 1.0, EIA % "Krowy" + ", taken for buffalo cows of 500-600 kg", 12, None, 1),
    # --- fur animals, rabbits, chinchillas (breeding stock with its young)
    (60, 12, "Tchórze", 0.0025, EIA % "Norki, tchórze", 12, None, 1),
    (61, 13, "Lisy", 0.025, EIA % "Lisy, jenoty", 12, None, 1),
    (62, 14, "Jenoty", 0.025, EIA % "Lisy, jenoty", 12, None, 1),
    (63, 15, "Norki", 0.0025, EIA % "Norki, tchórze", 12, None, 1),
    (64, 16, "Nutrie", 0.007, EIA % "Nutrie", 12, None, 1),
    (65, 17, "Króliki", 0.007, EIA % "Króliki", 12, None, 1),
    (67, 18, "Szynszyle samce", 0.001, EIA % "Szynszyle", 12, None, 1),
    (68, 18, "Szynszyle samice", 0.001, EIA % "Szynszyle", 12, None, 1),
    # --- laying poultry (group 19)
    (47, 19, "Kury nioski", 0.004, EIA % "Kury, kaczki", 12, None, 1),
    (49, 19, "Kurki odchowywane na nioski (do 20 tygodni)", 0.002, WEIGHT % 1 + ", half-grown pullets", 4.5, None, 1),
    (50, 19, "Kury i koguty stada reprodukcyjnego", 0.004, EIA % "Kury, kaczki", 12, None, 1),
    # --- slaughter poultry (group 29); months: length of one fattening cycle
    (42, 29, "Kurczęta brojlery", 0.0036, EXAM % "kurczęta brojlery", 1.4, None, 1),
    (48, 29, "Kurczęta rzeźne wolnorosnące (chów z wybiegiem)", 0.003, "live weight of about 1.5 kg / 500 kg per DJP", 2.5, None, 1),
    (40, 29, "Kaczki rzeźne", 0.004, EIA % "Kury, kaczki", 2, None, 1),
    (41, 29, "Gęsi rzeźne", 0.008, EIA % "Gęsi", 4, None, 1),
    (43, 29, "Indyczki rzeźne", 0.024, EIA % "Indyki", 3.5, None, 1),
    (45, 29, "Indory rzeźne", 0.044, UPDATE, 5, None, 1),
    (44, 29, "Perlice", 0.003, EIA % "Perlice", 3, None, 1),
    (46, 29, "Przepiórki rzeźne", 0.0003, EIA % "Przepiórki", 1.5, None, 1),
    # --- ostriches, pigeons
    (76, 20, "Strusie dorosłe (powyżej 1 roku)", 0.2, EIA % "Strusie", 12, None, 1),
    (77, 20, "Strusie młode (do 1 roku)", 0.1, "half the adult share of " + EIA % "Strusie", 12, None, 1),
    (78, 21, "Gołębie mięsne", 0.002, EIA % "Gołębie", 12, None, 1),
    # --- goats
    (11, 28, "Kozy (matki) powyżej 1,5 roku", 0.15, EIA % "Kozy", 12, None, 1),
    (12, 28, "Kozły powyżej 1,5 roku", 0.15, EIA % "Kozy", 12, None, 1),
    (13, 28, "Koźlęta od 3,5 mies. do 1,5 roku", 0.08, "as " + EIA % "Jarlaki tryczki", 12, None, 1),
    (14, 28, "Koźlęta do 3,5 miesiąca", 0.05, "as " + EIA % "Jagnięta do 3 i 1/2 miesiąca", 3.5, None, 1),
    # --- llamas and alpacas
    (123, 31, "Lamy samice pow. 1 roku", 0.28, WEIGHT % 140, 12, None, 1),
    (124, 31, "Lamy samce pow. 1 roku", 0.35, WEIGHT % 175, 12, None, 1),
    (125, 31, "Lamy młode od 1/2 roku do 1 roku", 0.16, WEIGHT % 80, 6, None, 1),
    (126, 31, "Lamy cielęta/cria do 1/2 roku", 0.08, WEIGHT % 40, 6, None, 1),
    (127, 32, "Alpaki samice pow. 1 roku", 0.13, WEIGHT % 65, 12, None, 1),
    (128, 32, "Alpaki samce pow. 1 roku", 0.15, WEIGHT % 75, 12, None, 1),
    (129, 32, "Alpaki młode od 1/2 roku do 1 roku", 0.08, WEIGHT % 40, 6, None, 1),
    (130, 32, "Alpaki cielęta/cria do 1/2 roku", 0.04, WEIGHT % 20, 6, None, 1),
]

MANURE_N = 5.0
BIRD_MANURE_N = 13.0
LIQUID_MANURE_N = 2.5
CATTLE_SLURRY_N = 4.5
PIG_SLURRY_N = 4.3
POULTRY_DROPPINGS_N = 13.0
OTHER_DROPPINGS_N = 10.0


def sig3(x):
    """Rounds to three significant digits."""
    if x == 0:
        return 0.0
    return float("%.3g" % x)


def num(x):
    text = ("%.4f" % x).rstrip("0").rstrip(".")
    return text if text else "0"


def per_head(type_row):
    tid, group, name, djp, djp_basis, months, cattle_key, w = type_row
    systems = GROUP_SYSTEMS[group]
    v = {k: (0.0, 0.0) for k in ("gl", "pl", "plg", "bz", "so")}
    if group in CATTLE:
        ob, ob_n, gn, gn_n, basis = CATTLE_SHALLOW[cattle_key]
        n_total = ob * ob_n + gn * gn_n
        v["pl"] = (ob, ob_n)
        v["plg"] = (gn, gn_n)
        deep_mass = ob + gn
        v["gl"] = (sig3(deep_mass), round(n_total / deep_mass, 2))
        v["bz"] = (sig3(n_total / CATTLE_SLURRY_N), CATTLE_SLURRY_N)
        v["so"] = v["gl"]
        n_basis = basis
    else:
        if tid == 15:
            n_total = 4.6 * 4.3
            n_basis = H03_SOW
        else:
            n_total = 50 * djp ** 0.75
            n_basis = "the rule 50 x DJP^0.75 = %s kg N" % num(sig3(n_total))
        deep_n = BIRD_MANURE_N if group in BIRDS else MANURE_N
        v["gl"] = (sig3(n_total / deep_n), deep_n)
        v["pl"] = (sig3(0.8 * n_total / MANURE_N), MANURE_N)
        v["plg"] = (sig3(0.2 * n_total / LIQUID_MANURE_N), LIQUID_MANURE_N)
        if group in PIGS:
            v["bz"] = (sig3(n_total / PIG_SLURRY_N), PIG_SLURRY_N)
        elif group in BIRDS:
            v["bz"] = (sig3(n_total / POULTRY_DROPPINGS_N), POULTRY_DROPPINGS_N)
        else:
            v["bz"] = (sig3(n_total / OTHER_DROPPINGS_N), OTHER_DROPPINGS_N)
        v["so"] = v["gl"]
    flags = {"G": "gl", "P": "pl", "B": "bz", "S": "so"}
    for letter, key in flags.items():
        if letter not in systems:
            v[key] = (0.0, 0.0)
            if key == "pl":
                v["plg"] = (0.0, 0.0)
    if group in PIGS and tid == 15:
        v["bz"] = (4.6, 4.3)
    return v, n_total, n_basis


HEADER = '''\
-- Animal types (t_type_animal), generated by data/tools/gen_animal_types.py; do not edit
-- by hand, change the tool and regenerate.
--
-- Per type: livestock units per head (coef_DJP), and per housing system that applies to
-- the type (G_c deep litter, P_c shallow litter with its liquid manure, Bz_c litter-free,
-- So_c open system) the yearly natural fertiliser per head of average stock (t or m3) and
-- its nitrogen content (kg N per t or m3). A system that does not apply carries 0.
-- The flags of every type equal the systems for which the natural-fertiliser catalogue of
-- the program has an entry of the type's group.
-- time_p: usual months in the group (12 = the whole year); war_kon: the programme's
-- concentration deduction factor "w" (0.79 for pigs on low-protein feeding, as applied in
-- the top agrar Polska worked example; 1 = no deduction), shown only in the catalogue.
-- coef_plita_calc is added and set by the program's update to 1.5.1 (1.1 for type 3, 1.2
-- for types 4 and 104, 1 for the rest) and is not part of this seed.
--
-- The names, groups and livestock units of types 13, 17, 18, 19, 42, 45, 67, 68, 76, 77,
-- 123-130 and 40-48 are those that the program's updates to 1.6.1 and 1.6.2 write; the
-- seed already carries them, so the updates change nothing here.
--
-- The programme's tables of livestock units (annex 1) and of yearly manure, liquid
-- manure, slurry and droppings per head with their nitrogen (Dz.U. 2023 poz. 244) could
-- not be read. Livestock units come from the sources named per row; the per-head figures
-- follow the rules of the generating tool:
--   N per head: cattle from the shallow-litter figures of the top agrar Polska worked
--     example of a nitrogen plan (advisory, used the programme table of 2018/2020);
--     sows 4.6 m3 of slurry at 4.3 kg N/m3 from the same example; all others
--     50 x DJP^0.75 kg N (about 50 kg N per DJP for non-lactating cattle in that example,
--     equal to 10 t of manure per DJP (SGGW) at 5 kg N/t (terazpole.pl, ppr.pl), scaled with
--     metabolic body weight);
--   deep litter: cattle manure plus liquid manure of shallow litter in one mass; mammals
--     5.0 kg N/t; birds 13 kg N/t (poultry manure, farmer.pl "Nawóz z kurnika");
--   shallow litter (not cattle): 80 % of N in manure at 5.0 kg N/t, 20 % in liquid manure
--     at 2.5 kg N/m3 (Wiadomości Rolnicze Polska, July 2021);
--   litter-free: cattle slurry 4.5 kg N/m3 (Wiadomości Rolnicze Polska, April 2022), pig
--     slurry 4.3 kg N/m3 (sows of the worked example), poultry droppings 13 kg N/t, other
--     droppings 10 kg N/t;
--   open system: the deep-litter figures.
-- kind: advisory where a row says "worked example" for its shallow litter; estimate for
-- everything derived by the rules above. Livestock units: regulation figures of another
-- scheme (environmental impact, Dz.U. 2010 nr 213 poz. 1397) or of GUS, exam material, or
-- estimates, as each row says; as livestock units of the nitrates programme all of them
-- are estimates until annex 1 is read.
'''

COLUMNS = ("id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, pl_ob_prod_sz, pl_ob_zaw, "
           "pl_ob_g_prod_sz, pl_ob_g_zaw, bz_gpo_sz, bz_gpo_zaw, So_od_prod_sz, So_od_zaw, "
           "G_c, P_c, Bz_c, So_c, time_p, war_kon")

GROUP_TITLES = {
    1: "Bydło mleczne", 2: "Bydło mięsne", 3: "Świnie", 4: "Konie ras dużych/Konie pozostałe",
    5: "Konie ras małych (m.in. hucuł, konik polski)", 6: "Owce", 7: "Jelenie Sika i Daniele",
    8: "Jelenie szlachetne", 9: "Muł", 10: "Osioł", 11: "Bawół domowy", 12: "Tchórze", 13: "Lisy",
    14: "Jenoty", 15: "Norki", 16: "Nutrie", 17: "Króliki", 18: "Szynszyle", 19: "Drób nieśny",
    20: "Strusie", 21: "Gołębie (mięsne)", 28: "Kozy", 29: "Drób rzeźny", 31: "Lamy", 32: "Alpaki",
}


def sql_text(value):
    return "'" + value.replace("'", "''") + "'"


def main():
    ids = [t[0] for t in TYPES]
    if len(ids) != len(set(ids)):
        sys.stderr.write("duplicate type id\n")
        return 1
    out = [HEADER]
    current = None
    order = sorted(TYPES, key=lambda t: (t[1], t[0]))
    for t in order:
        tid, group, name, djp, djp_basis, months, cattle_key, w = t
        if group != current:
            current = group
            out.append("\n-- group %d: %s (systems %s)\n" % (group, GROUP_TITLES[group], GROUP_SYSTEMS[group]))
        v, n_total, n_basis = per_head(t)
        systems = GROUP_SYSTEMS[group]
        out.append("-- source: type %d: DJP %s after %s; N per head after %s; kind: %s\n"
                   % (tid, num(djp), djp_basis, n_basis,
                      "advisory (shallow litter), estimate (other systems and DJP)" if n_basis.startswith("top agrar")
                      else "estimate"))
        values = [str(tid), str(group), sql_text(name), num(djp),
                  num(v["gl"][0]), num(v["gl"][1]), num(v["pl"][0]), num(v["pl"][1]),
                  num(v["plg"][0]), num(v["plg"][1]), num(v["bz"][0]), num(v["bz"][1]),
                  num(v["so"][0]), num(v["so"][1]),
                  "1" if "G" in systems else "0", "1" if "P" in systems else "0",
                  "1" if "B" in systems else "0", "1" if "S" in systems else "0",
                  num(months), num(w)]
        out.append("INSERT INTO t_type_animal (%s) VALUES (%s);\n" % (COLUMNS, ", ".join(values)))
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
