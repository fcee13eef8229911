#!/usr/bin/env python3
"""Writes data/seed/55_animal_types.sql: the animal types (t_type_animal).

Developer tool, not run by the build; its output is committed. Python 3 standard
library only.

    python3 data/tools/gen_animal_types.py > data/seed/55_animal_types.sql

Figures come from the nitrates action programme of 2018 (Rozporządzenie Rady Ministrów
z 5 czerwca 2018 r., Dz.U. 2018 poz. 1339; the programme of 2020, Dz.U. 2020 poz. 243,
kept the same tables):

  MANURE_TABLE  the programme's table of the yearly quantity of natural fertiliser and
                its nitrogen content per animal and housing system ("Gatunek/grupa
                technologiczna zwierząt", columns "Głęboka ściółka / Płytka ściółka /
                Bezściółkowo", "Produkcja (t/rok) / Zawartość (kg N/t)", and the
                concentration deduction factor "w"), row by row as labelled there;
  DJP_TABLE     the programme's livestock units per head (DJP).

Both are copied from the transcription published in the public nawozowy.pl repository
(github.com/DeVeLo/nawozowy.pl: zwierzeta2.csv and zwierzeta.csv at commit 4526e67 of
2019-01-08, a cell-by-cell copy of the manure table and the developer's list of livestock
units). The figures have not yet been checked against the gazette page; they are called
"regulation (as transcribed)" below.

TYPES maps each of the program's animal types to the row of each table it takes its
figures from. The mapping rules:

  * a housing system applies to a type (G_c, P_c, Bz_c = 1) exactly where the type's
    manure row has a figure, and only among the systems the group's entries of the
    natural-fertiliser catalogue provide for;
  * the open system (So_c) has no column in the table: a type of a group kept in the open
    system takes its deep-litter figures there (its shallow-litter manure where the row has
    no deep litter) - an estimate;
  * "w" is the row's factor; where the row gives none, war_kon is 1 (no deduction);
  * mules, donkeys, buffalo, pigeons, llamas and alpacas have no manure row: they take the
    programme's row for other animals, "Inne zwierzęta o łącznej masie 500 kg, z
    wyłączeniem ryb" (12 t of manure at 6 kg N/t per 500 kg of animals), with the head's
    mass taken as DJP x 500 kg - an estimate built on that row;
  * where one of the program's database updates writes a figure (livestock units of
    types 17, 18 and 45 at the update to 1.6.1), that figure stands, so that the seed and
    an updated database agree.
"""

import sys

SOURCE = ("Dz.U. 2018 poz. 1339 (tables unchanged in Dz.U. 2020 poz. 243), as transcribed in "
          "github.com/DeVeLo/nawozowy.pl, zwierzeta2.csv / zwierzeta.csv, commit 4526e67")

# Housing systems each group may have: G deep litter, P shallow litter, B litter-free,
# S open system. They are exactly the systems for which the natural-fertiliser catalogue of
# the program has an entry of the group (codes 1100/1200/1300 -> G/P, 1400/1500 -> B,
# 2200 -> S). A type uses those of them for which its manure row has figures.
GROUP_SYSTEMS = {
    1: "GPBS", 2: "GPBS", 3: "GPBS", 4: "GPS", 5: "GPS", 6: "GS", 7: "GS", 8: "GS",
    9: "G", 10: "G", 11: "G", 12: "B", 13: "B", 14: "B", 15: "B", 16: "PBS", 17: "PBS",
    18: "GB", 19: "GBS", 20: "GS", 21: "GS", 28: "GS", 29: "GB", 31: "G", 32: "G",
}

# The programme's manure table. Key -> (row label as printed: species / technological
# group, {system: (quantity per head and year in t or m3, kg N per t or m3)}, factor "w" or
# None). Systems: gl deep-litter manure, pl shallow-litter manure, plg liquid manure of the
# shallow-litter herd, bz litter-free slurry or droppings.
MANURE_TABLE = {
    "bulls": ("Bydło / Buhaje", {"gl": (19, 3.1), "pl": (10.5, 3.3), "plg": (5.8, 3.4), "bz": (22, 3.5)}, 0.7),
    "cows1": ("Bydło / Krowy mleczne 1", {"gl": (18.8, 2.6), "pl": (10, 2.8), "plg": (6.2, 2.7), "bz": (17.6, 3.4)}, 0.7),
    "cows2": ("Bydło / Krowy mleczne 2", {"gl": (23.8, 3.1), "pl": (14.8, 3.3), "plg": (7.6, 3.2), "bz": (23, 4)}, 0.7),
    "cows3": ("Bydło / Krowy mleczne 3", {"gl": (26, 3.7), "pl": (16.2, 4), "plg": (8.4, 3.8), "bz": (25.4, 4.5)}, 0.7),
    "in_calf": ("Bydło / Jałówki cielne", {"gl": (18.4, 3), "pl": (8.5, 3.2), "plg": (5.4, 3.1), "bz": (16.4, 3.4)}, 0.7),
    "heifers_1y": ("Bydło / Jałówki powyżej 1 roku", {"gl": (12.4, 2.8), "pl": (6, 2.8), "plg": (5.8, 2.7), "bz": (11.6, 2.9)}, 0.7),
    "heifers_6m": ("Bydło / Jałówki od 6 miesiąca do 1 roku", {"gl": (7.8, 3.4), "pl": (3.6, 3.5), "plg": (2.4, 3.7), "bz": (6.8, 4.7)}, 0.7),
    "calves": ("Bydło / Cielęta do 6 miesiąca", {"gl": (2.4, 3.8), "pl": (1.6, 2.8), "plg": (1.4, 3.2), "bz": (2.6, 3.2)}, 0.7),
    "fattening_6m": ("Bydło / Bydło opasowe od 6 miesiąca do 1 roku", {"gl": (12, 2.6), "pl": (5, 3.1), "plg": (3.8, 3.4), "bz": (10, 4.5)}, 0.7),
    "fattening_1y": ("Bydło / Bydło opasowe powyżej 1 roku", {"gl": (15, 3), "pl": (7, 2.7), "plg": (6.9, 2.9), "bz": (14.2, 3.2)}, 0.7),
    "boars": ("Świnie / Knury", {"gl": (5.5, 3.1), "pl": (3.2, 3.1), "plg": (1.9, 3.3), "bz": (4.6, 3.6)}, 0.85),
    "sows": ("Świnie / Lochy", {"gl": (5, 3.9), "pl": (3.7, 4), "plg": (1.8, 4.2), "bz": (4.6, 4.3)}, 0.79),
    "weaners": ("Świnie / Warchlaki od 2 do 4 miesięcy", {"gl": (1.5, 2.4), "pl": (1.1, 1.9), "plg": (0.5, 0.8), "bz": (1.4, 2.8)}, 0.79),
    "piglets": ("Świnie / Prosięta do 2 miesięcy", {"gl": (0.5, 1.8), "pl": (0.3, 0.9), "plg": (0.2, 0.4), "bz": (0.7, 2)}, None),
    "fatteners": ("Świnie / Tuczniki", {"gl": (2, 4.2), "pl": (1.5, 4.4), "plg": (1, 4.6), "bz": (1.9, 4.6)}, 0.75),
    "horse_mares": ("Konie duże / Klacze, wałachy", {"gl": (8.5, 5.2), "pl": (5.5, 1.9), "plg": (2.4, 2.1)}, 0.6),
    "horse_2y": ("Konie duże / Źrebaki powyżej 2 lat", {"gl": (6.5, 4.2), "pl": (5.5, 1.5), "plg": (1.7, 1.8)}, 0.6),
    "horse_1y": ("Konie duże / Źrebaki powyżej 1 roku do 2 lat", {"gl": (6, 3.2), "pl": (4, 1.4), "plg": (1.4, 1.3)}, 0.6),
    # The transcription prints this label without its "½" (from half a year to 1 year).
    "horse_6m": ("Konie duże / Źrebaki od [½] roku do 1 roku", {"gl": (2.5, 2.7), "pl": (2, 1.3), "plg": (1.2, 0.9)}, 0.6),
    "horse_foals": ("Konie duże / Źrebięta do 6 miesiąca", {"gl": (1.6, 0.2), "pl": (1, 0.8), "plg": (0.7, 0.5)}, 0.6),
    "pony_mares": ("Konie małe / Klacze, wałachy", {"gl": (5.4, 2.6), "pl": (4.5, 0.9), "plg": (1.7, 1)}, 0.6),
    "pony_6m": ("Konie małe / Źrebaki od ½ do 1 roku życia", {"gl": (1.7, 1.4), "pl": (1.4, 0.6), "plg": (0.8, 0.5)}, 0.6),
    "rams": ("Owce / Tryki powyżej 1,5 roku", {"gl": (1.4, 6.7)}, 0.6),
    "ewes": ("Owce / Owce powyżej 1,5 roku", {"gl": (1.2, 6.9)}, 0.6),
    "lambs": ("Owce / Jagnięta do 3,5 miesiąca", {"gl": (0.4, 8.3)}, 0.6),
    "hoggets": ("Owce / Jarlaki", {"gl": (0.7, 10.5)}, 0.6),
    "laying_hens": ("Drób / Kury nieśne", {"gl": (0.029, 20.7), "bz": (0.014, 22.4)}, 0.71),
    "meat_hens": ("Drób / Kury mięsne", {"gl": (0.018, 20.7), "bz": (0.014, 21.6)}, 0.71),
    "pullets": ("Drób / Kury do 20 tygodnia życia", {"gl": (0.008, 15.7)}, None),
    "broilers": ("Drób / Brojlery kurze", {"gl": (0.017, 24.7)}, 0.71),
    "ducks": ("Drób / Kaczki", {"gl": (0.026, 22.8), "bz": (0.014, 23.8)}, 0.71),
    "geese": ("Drób / Gęsi", {"gl": (0.03, 21.8), "bz": (0.02, 32.7)}, 0.71),
    "turkey_males": ("Drób / Indyki samce", {"gl": (0.048, 41.5)}, 0.71),
    "turkey_females": ("Drób / Indyki samice", {"gl": (0.032, 40.6)}, 0.71),
    "quails": ("Drób / Przepiórki", {"gl": (0.002, 1.2)}, None),
    "guinea_fowl": ("Drób / Perlice", {"gl": (0.025, 3.4)}, None),
    "fox_females": ("Lisy i jenoty / Samica", {"bz": (0.292, 9.6)}, None),
    "mink_females": ("Norki i tchórze / Samica", {"bz": (0.015, 16.5)}, None),
    "rabbit_females": ("Króliki i nutrie / Samica", {"pl": (0.17, 3.2), "plg": (0.11, 3.3), "bz": (0.23, 3.8)}, 0.6),
    "chinchilla_males": ("Szynszyle / Samiec", {"gl": (0.026, 2.6), "bz": (0.018, 2.9)}, None),
    "chinchilla_females": ("Szynszyle / Samica", {"gl": (0.032, 3.1), "bz": (0.021, 3.5)}, None),
    "goats": ("Kozy / Kozy matki", {"gl": (1.2, 8.4)}, 0.6),
    "goat_kids_older": ("Kozy / Koźlęta od 3,5 miesiąca do 1,5 roku", {"gl": (0.8, 6.9)}, 0.6),
    "goat_kids": ("Kozy / Koźlęta do 3,5 miesiąca", {"gl": (0.4, 9.4)}, 0.6),
    "goats_other": ("Kozy / Pozostałe", {"gl": (1, 8)}, 0.6),
    "red_deer_hinds": ("Jelenie szlachetne / Łanie", {"gl": (1.6, 8.7)}, 0.5),
    "fallow_hinds": ("Jelenie sika i daniele / Łanie", {"gl": (1.3, 5.1)}, 0.5),
    "ostriches": ("Pozostałe gatunki / Strusie afrykańskie", {"gl": (0.8, 1.75)}, 0.7),
    "emu": ("Pozostałe gatunki / Strusie Emu i Nandu", {"gl": (0.5, 1.5)}, 0.7),
    "other_500kg": ("Pozostałe gatunki / Inne zwierzęta o łącznej masie 500 kg, z wyłączeniem ryb",
                    {"gl": (12, 6)}, 0.7),
}

# The programme's livestock units per head. Key -> (row label, DJP).
DJP_TABLE = {
    "bulls": ("Bydło / Buhaje", 1.4),
    "cows_500": ("Bydło / Krowy powyżej 500 kg masy ciała", 1.2),
    "in_calf": ("Bydło / Jałówki cielne", 1.0),
    "heifers_1y": ("Bydło / Jałówki powyżej 1 roku", 0.8),
    "heifers_6m": ("Bydło / Jałówki od 6 miesiąca do 1 roku", 0.3),
    "calves": ("Bydło / Cielęta do 6 miesiąca", 0.15),
    "fattening_6m": ("Bydło / Bydło opasowe od 6 miesiąca do 1 roku", 0.36),
    "fattening_1y": ("Bydło / Bydło opasowe powyżej 1 roku", 0.9),
    "boars": ("Świnie / Knury", 0.4),
    "sows": ("Świnie / Lochy/Maciory", 0.35),
    "weaners": ("Świnie / Warchlaki od 2 do 4 miesięcy", 0.07),
    "piglets": ("Świnie / Prosięta do 2 miesięcy", 0.02),
    "fatteners": ("Świnie / Tuczniki, loszki i knurki hodowlane", 0.14),
    "horse_mares": ("Konie ras dużych / Klacze (Ogiery, Wałachy: the same)", 1.2),
    "horse_2y": ("Konie ras dużych / Źrebaki powyżej 2 lat życia", 1.0),
    "horse_1y": ("Konie ras dużych / Źrebaki od 1 roku do 2 lat", 0.8),
    "horse_6m": ("Konie ras dużych / Źrebaki od 6 miesiąca do 1 roku", 0.5),
    "horse_foals": ("Konie ras dużych / Źrebięta do 6 miesięcy", 0.3),
    "pony_mares": ("Konie ras małych / Klacze (Ogiery, Wałachy: the same)", 0.6),
    "pony_6m": ("Konie ras małych / Źrebaki od 6 miesiąca do 1 roku", 0.2),
    "rams": ("Owce / Tryki powyżej 1,5 roku", 0.12),
    "ewes": ("Owce / Owce powyżej 1,5 roku", 0.1),
    "lambs": ("Owce / Jagnięta do 3,5 miesiąca", 0.05),
    "hoggets_f": ("Owce / Jarlaki - maciorki", 0.1),
    "hoggets_m": ("Owce / Jarlaki - tryczki", 0.08),
    "laying_hens": ("Drób / Kury nieśne", 0.004),
    "meat_hens": ("Drób / Kury mięsne", 0.004),
    "pullets": ("Drób / Kury do 20 tygodnia", 0.0014),
    "broilers": ("Drób / Kurczęta brojlery", 0.0036),
    "ducks": ("Drób / Kaczki", 0.004),
    "geese": ("Drób / Gęsi", 0.008),
    "turkey_males": ("Drób / Indyki samce", 0.044),
    "turkey_females": ("Drób / Indyki samice", 0.02),
    "quails": ("Drób / Przepiórki", 0.0003),
    "guinea_fowl": ("Drób / Perlice", 0.003),
    "goats": ("Kozy / Kozy matki", 0.15),
    "goat_kids_older": ("Kozy / Koźlęta od 3,5 miesiąca do 1,5 roku", 0.08),
    "goat_kids": ("Kozy / Koźlęta do 3,5 miesiąca", 0.05),
    "goats_other": ("Kozy / Pozostałe kozy", 0.1),
    "polecat_females": ("Tchórze / Tchórze samice", 0.0016),
    "fox_females": ("Lisy / Lisy pospolite samice", 0.011),
    "raccoon_females": ("Jenoty / Jenoty samice", 0.016),
    "mink_females": ("Norki / Norki samice", 0.0031),
    "nutria_females": ("Nutrie / Nutrie samice", 0.008),
    "rabbit_females": ("Króliki / Króliki samice", 0.007),
    "chinchilla_males": ("Szynszyle / Szynszyle samce", 0.0012),
    "chinchilla_females": ("Szynszyle / Szynszyle samice", 0.0012),
    "fallow_hinds": ("Jelenie sika i daniele / Łanie", 0.13),
    "red_deer_hinds": ("Jelenie szlachetne / Łanie", 0.24),
    "pigeons": ("Gołębie (mięsne) / Gołębie (mięsne)", 0.002),
    "ostriches": ("Strusie / Strusie afrykańskie", 0.2),
    "emu": ("Strusie / Strusie Emu i Nandu", 0.1),
    "mule": ("Muł / Muł powyżej 2 lat", 0.6),
    "donkey": ("Osioł / Osioł powyżej 2 lat", 0.5),
    "buffalo": ("Bawół domowy / Bawół domowy powyżej 2 lat", 0.7),
}

# Figures the program's own database updates write; they stand over the table's.
UPDATE_161 = "the figure the program's update to 1.6.1 writes; the programme's DJP table: %s"
UPDATED_DJP = {17: 0.01, 18: 0.04, 45: 0.044}

# Livestock units of llamas and alpacas, which the 2018 tables do not list: live weight / 500 kg.
WEIGHT = "live weight of about %d kg / 500 kg per DJP"

# (id, group, name, manure row, DJP row or (value, basis), months in group, mapping note)
# The mapping note says why a row was chosen where the type's name does not match a row
# word for word; an empty note means the row is the type's own.
TYPES = [
    # --- dairy cattle: the age and sex classes of the animal-register import (1, 3, 5-10)
    #     and two more milk-yield classes of cows (2, 4)
    (10, 1, "Cielęta do 6 miesięcy (jałówki i byczki)", "calves", "calves", 6, ""),
    (7, 1, "Jałówki od 6 miesięcy do 1 roku", "heifers_6m", "heifers_6m", 6, ""),
    (9, 1, "Byczki od 6 miesięcy do 1 roku", "fattening_6m", "fattening_6m", 6,
     "young bulls are counted with fattening cattle of their age; the table has no row for young bulls as such"),
    (6, 1, "Jałówki od 1 roku do 1,5 roku", "heifers_1y", "heifers_1y", 6, ""),
    (8, 1, "Byczki od 1 roku do 1,5 roku", "fattening_1y", "fattening_1y", 6,
     "young bulls are counted with fattening cattle of their age"),
    (5, 1, "Jałówki od 1,5 roku do 27 miesięcy (w tym cielne)", "in_calf", "in_calf", 8.6,
     "the age band holds in-calf and open heifers; the in-calf row is taken"),
    (1, 1, "Buhaje i byczki powyżej 1,5 roku", "bulls", "bulls", 12, "breeding bulls"),
    (3, 1, "Krowy i jałówki w wieku od 27 miesięcy (wydajność 6000-8000 l mleka)", "cows2", "cows_500", 12,
     "milk-yield class 2 read as 6000-8000 l (the transcription lost the class labels; only class 3 = above 8000 l is confirmed); livestock units of cows above 500 kg"),
    (2, 1, "Krowy mleczne o wydajności do 6000 l mleka", "cows1", "cows_500", 12,
     "milk-yield class 1 read as up to 6000 l (class label lost in the transcription); livestock units of cows above 500 kg"),
    (4, 1, "Krowy mleczne o wydajności powyżej 8000 l mleka", "cows3", "cows_500", 12,
     "milk-yield class 3 = above 8000 l; livestock units of cows above 500 kg"),
    # --- beef cattle: the classes of the animal-register import (103, 104, 107-112)
    (112, 2, "Cielęta do 6 miesięcy (jałówki i byczki)", "calves", "calves", 6, ""),
    (109, 2, "Jałówki od 6 miesięcy do 1 roku", "heifers_6m", "heifers_6m", 6, ""),
    (111, 2, "Byczki od 6 miesięcy do 1 roku", "fattening_6m", "fattening_6m", 6, ""),
    (108, 2, "Jałówki od 1 roku do 1,5 roku", "heifers_1y", "heifers_1y", 6, ""),
    (110, 2, "Byczki (opasy) od 1 roku do 1,5 roku", "fattening_1y", "fattening_1y", 6, ""),
    (107, 2, "Jałówki od 1,5 roku do 27 miesięcy (w tym cielne)", "in_calf", "in_calf", 8.6,
     "the age band holds in-calf and open heifers; the in-calf row is taken"),
    (103, 2, "Buhaje i opasy powyżej 1,5 roku", "fattening_1y", "fattening_1y", 12,
     "fattening cattle, the larger part of a beef herd's older males"),
    (104, 2, "Krowy mamki i jałówki w wieku od 27 miesięcy", "cows1", "cows_500", 12,
     "the table has no suckler-cow row: the lowest milk-yield class is taken; livestock units of cows above 500 kg"),
    # --- pigs; months: piglets up to 2 months and weaners 2-4 months (the age limits of the
    #     programme's rows), fatteners about 4 months from 30 kg to slaughter
    (17, 3, "Prosięta", "piglets", (0.01, UPDATE_161 % "0.02"), 2, ""),
    (18, 3, "Warchlaki", "weaners", (0.04, UPDATE_161 % "0.07"), 2, ""),
    (19, 3, "Tuczniki, loszki i knurki Hodowlane", "fatteners", "fatteners", 4, ""),
    (15, 3, "Lochy (maciory) i loszki prośne", "sows", "sows", 12, "in-calf gilts counted with sows"),
    (16, 3, "Knury", "boars", "boars", 12, ""),
    # --- horses
    (25, 4, "Ogiery, klacze i wałachy", "horse_mares", "horse_mares", 12,
     "mares and geldings; stallions have a row of their own in the manure table"),
    (26, 4, "Źrebięta do 1/2 roku", "horse_foals", "horse_foals", 6, ""),
    (27, 4, "Źrebięta od 1/2 roku do 1 roku", "horse_6m", "horse_6m", 6, ""),
    (28, 4, "Źrebięta od 1 roku do 2 lat", "horse_1y", "horse_1y", 12, ""),
    (29, 4, "Źrebięta powyżej 2 lat", "horse_2y", "horse_2y", 12, ""),
    (30, 5, "Konie ras małych (hucuły, koniki polskie, kuce)", "pony_mares", "pony_mares", 12,
     "mares and geldings; stallions have a row of their own in the manure table"),
    (31, 5, "Źrebięta ras małych do 1 roku", "pony_6m", "pony_6m", 12,
     "the type spans birth to 1 year, the table splits it at 6 months: the older half is taken"),
    # --- sheep
    (20, 6, "Owce (maciorki) powyżej 1,5 roku", "ewes", "ewes", 12, ""),
    (21, 6, "Tryki powyżej 1,5 roku", "rams", "rams", 12, ""),
    (22, 6, "Jarlaki maciorki (od 3,5 miesiąca do 1,5 roku)", "hoggets", "hoggets_f", 12, "one manure row for both sexes"),
    (23, 6, "Jarlaki tryczki (od 3,5 miesiąca do 1,5 roku)", "hoggets", "hoggets_m", 12, "one manure row for both sexes"),
    (24, 6, "Jagnięta do 3,5 miesiąca", "lambs", "lambs", 3.5, ""),
    # --- deer: the types are not split by sex and age, the table is (stags, hinds, young):
    #     hinds, the bulk of a farmed herd, are taken
    (32, 7, "Daniele", "fallow_hinds", "fallow_hinds", 12, "hinds"),
    (33, 7, "Jelenie sika", "fallow_hinds", "fallow_hinds", 12, "hinds"),
    (34, 8, "Jelenie szlachetne", "red_deer_hinds", "red_deer_hinds", 12, "hinds"),
    # --- mules, donkeys, buffalo: livestock units of the table, manure of the row for other
    #     animals per 500 kg
    (35, 9, "Muły", "other_500kg", "mule", 12, "no manure row of its own"),
    (36, 10, "Osły", "other_500kg", "donkey", 12, "no manure row of its own"),
    (37, 11, "Bawoły domowe", "other_500kg", "buffalo", 12, "no manure row of its own"),
    # --- fur animals, rabbits, chinchillas: the types are breeding stock with its young, the
    #     table splits males, females and young: females are taken
    (60, 12, "Tchórze", "mink_females", "polecat_females", 12, "females (one manure row for minks and polecats)"),
    (61, 13, "Lisy", "fox_females", "fox_females", 12, "females; common fox (one manure row for foxes and raccoon dogs)"),
    (62, 14, "Jenoty", "fox_females", "raccoon_females", 12, "females (one manure row for foxes and raccoon dogs)"),
    (63, 15, "Norki", "mink_females", "mink_females", 12, "females (one manure row for minks and polecats)"),
    (64, 16, "Nutrie", "rabbit_females", "nutria_females", 12, "females (one manure row for rabbits and nutrias)"),
    (65, 17, "Króliki", "rabbit_females", "rabbit_females", 12, "females (one manure row for rabbits and nutrias)"),
    (67, 18, "Szynszyle samce", "chinchilla_males", "chinchilla_males", 12, ""),
    (68, 18, "Szynszyle samice", "chinchilla_females", "chinchilla_females", 12, ""),
    # --- laying poultry (group 19)
    (47, 19, "Kury nioski", "laying_hens", "laying_hens", 12, ""),
    (49, 19, "Kurki odchowywane na nioski (do 20 tygodni)", "pullets", "pullets", 4.5, ""),
    (50, 19, "Kury i koguty stada reprodukcyjnego", "meat_hens", "meat_hens", 12,
     "reproduction flocks taken as meat-type parent hens; a layer-type parent flock would take the laying-hen row"),
    # --- slaughter poultry (group 29); months: length of one fattening cycle
    (42, 29, "Kurczęta brojlery", "broilers", "broilers", 1.4, ""),
    (48, 29, "Kurczęta rzeźne wolnorosnące (chów z wybiegiem)", "broilers", "broilers", 2.5,
     "the table has only the broiler row for meat chickens"),
    (40, 29, "Kaczki rzeźne", "ducks", "ducks", 2, ""),
    (41, 29, "Gęsi rzeźne", "geese", "geese", 4, ""),
    (43, 29, "Indyczki rzeźne", "turkey_females", "turkey_females", 3.5, ""),
    (45, 29, "Indory rzeźne", "turkey_males", (0.044, UPDATE_161 % "0.044, the same"), 5, ""),
    (44, 29, "Perlice", "guinea_fowl", "guinea_fowl", 3, ""),
    (46, 29, "Przepiórki rzeźne", "quails", "quails", 1.5, ""),
    # --- ostriches, pigeons
    (76, 20, "Strusie dorosłe (powyżej 1 roku)", "ostriches", "ostriches", 12, "adult (African) ostriches"),
    (77, 20, "Strusie młode (do 1 roku)", "emu", "emu", 12,
     "no row for young ostriches: the row of emus and rheas, birds of the same livestock unit (0.1), is taken"),
    (78, 21, "Gołębie mięsne", "other_500kg", "pigeons", 12, "no manure row of its own"),
    # --- goats
    (11, 28, "Kozy (matki) powyżej 1,5 roku", "goats", "goats", 12, ""),
    (12, 28, "Kozły powyżej 1,5 roku", "goats_other", "goats_other", 12, "bucks fall under other goats"),
    (13, 28, "Koźlęta od 3,5 mies. do 1,5 roku", "goat_kids_older", "goat_kids_older", 12, ""),
    (14, 28, "Koźlęta do 3,5 miesiąca", "goat_kids", "goat_kids", 3.5, ""),
    # --- llamas and alpacas: not in the 2018 tables
    (123, 31, "Lamy samice pow. 1 roku", "other_500kg", (0.28, WEIGHT % 140), 12, "no manure row of its own"),
    (124, 31, "Lamy samce pow. 1 roku", "other_500kg", (0.35, WEIGHT % 175), 12, "no manure row of its own"),
    (125, 31, "Lamy młode od 1/2 roku do 1 roku", "other_500kg", (0.16, WEIGHT % 80), 6, "no manure row of its own"),
    (126, 31, "Lamy cielęta/cria do 1/2 roku", "other_500kg", (0.08, WEIGHT % 40), 6, "no manure row of its own"),
    (127, 32, "Alpaki samice pow. 1 roku", "other_500kg", (0.13, WEIGHT % 65), 12, "no manure row of its own"),
    (128, 32, "Alpaki samce pow. 1 roku", "other_500kg", (0.15, WEIGHT % 75), 12, "no manure row of its own"),
    (129, 32, "Alpaki młode od 1/2 roku do 1 roku", "other_500kg", (0.08, WEIGHT % 40), 6, "no manure row of its own"),
    (130, 32, "Alpaki cielęta/cria do 1/2 roku", "other_500kg", (0.04, WEIGHT % 20), 6, "no manure row of its own"),
]

GROUP_TITLES = {
    1: "Bydło mleczne", 2: "Bydło mięsne", 3: "Świnie", 4: "Konie ras dużych/Konie pozostałe",
    5: "Konie ras małych (m.in. hucuł, konik polski)", 6: "Owce", 7: "Jelenie Sika i Daniele",
    8: "Jelenie szlachetne", 9: "Muł", 10: "Osioł", 11: "Bawół domowy", 12: "Tchórze", 13: "Lisy",
    14: "Jenoty", 15: "Norki", 16: "Nutrie", 17: "Króliki", 18: "Szynszyle", 19: "Drób nieśny",
    20: "Strusie", 21: "Gołębie (mięsne)", 28: "Kozy", 29: "Drób rzeźny", 31: "Lamy", 32: "Alpaki",
}

COLUMNS = ("id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, pl_ob_prod_sz, pl_ob_zaw, "
           "pl_ob_g_prod_sz, pl_ob_g_zaw, bz_gpo_sz, bz_gpo_zaw, So_od_prod_sz, So_od_zaw, "
           "G_c, P_c, Bz_c, So_c, time_p, war_kon")


def num(x):
    text = ("%.6f" % x).rstrip("0").rstrip(".")
    return text if text else "0"


def djp_of(type_row):
    """(value, basis text, kind) of the type's livestock units."""
    tid, group, name, manure_key, djp_key, months, note = type_row
    if isinstance(djp_key, tuple):
        value, basis = djp_key
        if tid in UPDATED_DJP:
            return value, basis, "update"
        return value, basis, "estimate"
    label, value = DJP_TABLE[djp_key]
    return value, 'DJP row "%s"' % label, "regulation"


def per_head(type_row, djp):
    """Per-system (quantity, content), flags, w and the kinds of the figures."""
    tid, group, name, manure_key, djp_key, months, note = type_row
    allowed = GROUP_SYSTEMS[group]
    label, systems, w = MANURE_TABLE[manure_key]
    v = {k: (0.0, 0.0) for k in ("gl", "pl", "plg", "bz", "so")}
    flags = {"G": 0, "P": 0, "B": 0, "S": 0}
    catch_all = manure_key == "other_500kg"
    for key, letter in (("gl", "G"), ("pl", "P"), ("bz", "B")):
        if key in systems and letter in allowed:
            q, z = systems[key]
            if catch_all:
                q = round(q * djp, 6)
            v[key] = (q, z)
            flags[letter] = 1
    if flags["P"] and "plg" in systems:
        v["plg"] = systems["plg"]
    if "S" in allowed:
        if flags["G"]:
            v["so"] = v["gl"]
        elif flags["P"]:
            v["so"] = v["pl"]
        flags["S"] = 1 if v["so"][0] > 0 else 0
    if not any(flags.values()):
        raise SystemExit("type %d: its manure row has no system its group provides for" % tid)
    return v, flags, (w if w is not None else 1), label, catch_all


HEADER = '''\
-- Animal types (t_type_animal), generated by data/tools/gen_animal_types.py; do not edit
-- by hand, change the tool and regenerate.
--
-- Per type: livestock units per head (coef_DJP), and per housing system that applies to
-- the type (G_c deep litter, P_c shallow litter with its liquid manure, Bz_c litter-free,
-- So_c open system) the yearly natural fertiliser per head of average stock (t or m3) and
-- its nitrogen content (kg N per t or m3). A system that does not apply carries 0.
-- time_p: usual months in the group (12 = the whole year); war_kon: the concentration
-- deduction factor "w" of the type's manure row (1 where the row gives none), shown only in
-- the catalogue. coef_plita_calc is added and set by the program's update to 1.5.1 (1.1 for
-- type 3, 1.2 for types 4 and 104, 1 for the rest) and is not part of this seed.
--
-- source: nitrates action programme, Rozporządzenie Rady Ministrów z 5 czerwca 2018 r.
--   (Dz.U. 2018 poz. 1339; the programme of 2020, Dz.U. 2020 poz. 243, kept the tables):
--   its table of yearly natural-fertiliser production and nitrogen per animal and housing
--   system ("manure row" below) and its livestock units per head ("DJP row"), as
--   transcribed in the public nawozowy.pl repository (github.com/DeVeLo/nawozowy.pl,
--   zwierzeta2.csv and zwierzeta.csv, commit 4526e67); kind: regulation (as transcribed,
--   not yet checked against the gazette page).
-- A housing system applies to a type exactly where its manure row has figures (and the
-- group's entries of the natural-fertiliser catalogue provide for it).
-- Estimates, each named in the comment of its row:
--   * open system: the table has no column for it; a type kept there takes its deep-litter
--     figures (its shallow-litter manure where the row has no deep litter);
--   * the milk-yield classes of cows: the transcription numbers them 1, 2, 3 without their
--     labels; 3 is "above 8000 l" (confirmed by an advisory worked example), 1 and 2 are
--     read as "up to 6000 l" and "6000-8000 l";
--   * mules, donkeys, buffalo, pigeons, llamas and alpacas have no manure row: they take the
--     programme's row for other animals (12 t at 6 kg N/t per 500 kg of animals) with a
--     head of DJP x 500 kg; llamas and alpacas also have no DJP row (live weight / 500 kg);
--   * young ostriches have no row: the row of emus and rheas, of the same livestock unit;
--   * the footnote that defines "w" is not in the transcription.
-- The livestock units of types 17 and 18 (0.01, 0.04) are those the program's update to
-- 1.6.1 writes, not the table's (0.02, 0.07); the update's figure stands so that the seed
-- and an updated database agree. The names and groups of types 13, 17, 18, 19, 42, 45, 67,
-- 68, 76, 77, 123-130 and 40-48 are those the updates to 1.6.1 and 1.6.2 write.
-- The transcription itself flags as doubtful the deep-litter N content of foals up to
-- 6 months (0.2 kg N/t), the shallow-litter N contents of horses, and the N contents of
-- quails (1.2) and guinea fowl (3.4); they are kept as transcribed.
'''


def sql_text(value):
    return "'" + value.replace("'", "''") + "'"


def main():
    ids = [t[0] for t in TYPES]
    if len(ids) != len(set(ids)):
        sys.stderr.write("duplicate type id\n")
        return 1
    out = [HEADER]
    current = None
    for t in sorted(TYPES, key=lambda t: (t[1], t[0])):
        tid, group, name, manure_key, djp_key, months, note = t
        if group != current:
            current = group
            out.append("\n-- group %d: %s (systems the catalogue provides for: %s)\n"
                       % (group, GROUP_TITLES[group], GROUP_SYSTEMS[group]))
        djp, djp_basis, djp_kind = djp_of(t)
        v, flags, w, label, catch_all = per_head(t, djp)
        systems = "".join(s for s in "GPBS" if flags[s])
        kinds = []
        if catch_all:
            manure_text = ('manure row "%s" x DJP %s = %s t at %s kg N/t'
                           % (label, num(djp), num(v["gl"][0]), num(v["gl"][1])))
            if djp_kind == "regulation":
                kinds.append("regulation as transcribed (DJP row)")
            kinds.append("estimate (catch-all manure row scaled by the head's mass)")
        else:
            manure_text = 'manure row "%s"' % label
            kinds.append("regulation as transcribed (manure row%s)"
                         % (", DJP row" if djp_kind == "regulation" else ""))
        if djp_kind == "update":
            kinds.append("DJP as the update writes it")
        elif djp_kind == "estimate":
            kinds.append("estimate (DJP: %s)" % djp_basis)
        if flags["S"]:
            kinds.append("estimate (open system as %s)" % ("deep litter" if flags["G"] else "shallow-litter manure"))
        if manure_key in ("cows1", "cows2"):
            kinds.append("estimate (milk-yield class label)")
        if tid == 77:
            kinds = ["estimate (row of another ostrich species)"] + kinds[1:]
        if djp_kind == "regulation":
            djp_text = "DJP %s after %s" % (num(djp), djp_basis)
        else:
            djp_text = "DJP %s (%s)" % (num(djp), djp_basis)
        line = "-- source: type %d: %s; %s; systems %s" % (tid, djp_text, manure_text, systems)
        if note:
            line += "; %s" % note
        line += "; kind: %s\n" % "; ".join(kinds)
        out.append(line)
        values = [str(tid), str(group), sql_text(name), num(djp),
                  num(v["gl"][0]), num(v["gl"][1]), num(v["pl"][0]), num(v["pl"][1]),
                  num(v["plg"][0]), num(v["plg"][1]), num(v["bz"][0]), num(v["bz"][1]),
                  num(v["so"][0]), num(v["so"][1]),
                  str(flags["G"]), str(flags["P"]), str(flags["B"]), str(flags["S"]),
                  num(months), num(w)]
        out.append("INSERT INTO t_type_animal (%s) VALUES (%s);\n" % (COLUMNS, ", ".join(values)))
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
