-- Kestrolan database: base schema of the shipped db.db.
--
-- This is the layout a database has before the start-up schema upgrade
-- climbs its version chain (t_options.prog_ver is NULL here). The upgrade
-- itself creates the manure-slab table t_plita_obornika and the scratch
-- table t_natural_calc_hl, and adds the columns t_type_animal.coef_plita_calc,
-- t_list_natural_sprav.Ca / El_1 / El_2 / El_3, t_list_natural.col_CaO,
-- t_list_mineral_nitr_fert.CaO and t_list_mineral_sprav.CaO. They are
-- deliberately absent here, because the upgrade fails on objects that
-- already exist.
--
-- Reference rows (years, administrative units, animal types, crops, soils
-- and so on) live in a separate seed. This file only creates the tables
-- and the single options row.
--
-- Column types follow the data-access conventions: INTEGER columns are
-- integer fields, REAL columns floating-point fields, TEXT columns memo
-- fields. Keys that the program itself hands out are AUTOINCREMENT so that
-- sqlite_sequence predicts the next id (the contract dialog relies on it).


-- ---------------------------------------------------------------------
-- Program options and administrative data
-- ---------------------------------------------------------------------

-- program options: a single row holding the schema and reference-data version and the
-- edition of the reference tables the shipped figures come from (printed on every document)
CREATE TABLE t_options (
    prog_ver           TEXT,
    programme_edition  TEXT
);

-- farming year: one row per year the program offers, year is the calendar year as text ("2025")
CREATE TABLE t_year (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    year TEXT
);

-- voivodeship: one row per region, code_woj is what a client stores in id_woj
CREATE TABLE t_Woj (
    id       INTEGER PRIMARY KEY,
    name_woj TEXT,
    code_woj INTEGER
);

-- district: one row per district within its voivodeship (code_woj, code_pow)
CREATE TABLE t_Pow (
    id       INTEGER PRIMARY KEY,
    name     TEXT,
    code_woj INTEGER,
    code_pow INTEGER
);

CREATE INDEX ix_t_Pow_woj ON t_Pow (code_woj, code_pow);

-- commune: one row per commune, with its fertilising calendar
-- (date_beg = start of spring spreading, date_end = end of autumn mineral
-- spreading, both "dd.mm")
CREATE TABLE t_Gmina (
    id          INTEGER PRIMARY KEY,
    Code        TEXT,
    id_woj      INTEGER,
    id_pow      INTEGER,
    code_woj    INTEGER,
    Name        TEXT,
    code_pow    INTEGER,
    code_gmina  INTEGER,
    code_gmina2 INTEGER,
    date_beg    TEXT,
    date_end    TEXT,
    Woj         INTEGER
);

CREATE INDEX ix_t_Gmina_woj_pow ON t_Gmina (code_woj, code_pow);

-- client: one row per farm whose records are kept, id_year is the farming
-- year currently chosen for that farm
CREATE TABLE t_info (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    code_firm         TEXT,                 -- farm identification number
    name_firm         TEXT,                 -- holder or farm name
    adress_firm       TEXT,
    code_post         TEXT,                 -- "99-999"
    name_post         TEXT,
    phone             TEXT,                 -- "+48-999-999-999"
    email             TEXT,
    id_woj            INTEGER,              -- t_Woj.code_woj
    id_pow            INTEGER,              -- t_Pow.code_pow
    id_place          INTEGER,              -- t_Gmina.id
    id_year           INTEGER,              -- t_year.id
    chk_visible       INTEGER DEFAULT 1,    -- 1 = listed in the client panel
    Ob_mix            INTEGER DEFAULT 0,    -- manure kept as one mixed fertiliser
    Pomiot_mix        INTEGER DEFAULT 0,    -- poultry droppings mixed
    Gnca_mix          INTEGER DEFAULT 0,    -- slurry mixed
    Odch_mix          INTEGER DEFAULT 0,    -- other droppings mixed
    Ob_s_view         INTEGER DEFAULT 0,    -- simplified herd turnover
    chk_full_data     INTEGER DEFAULT 0,
    GsOb_storage_yard INTEGER,
    coef_ded_ABC      INTEGER,
    D1                INTEGER,
    D2                INTEGER,
    E1                INTEGER,
    E2                INTEGER,
    F1                INTEGER,
    F2                INTEGER,
    id_client         INTEGER,
    id_year_m         INTEGER,
    Tr_view           INTEGER,
    G1                REAL,
    G2                REAL,
    H1                REAL,
    H2                REAL,
    W                 REAL,
    name_pow          TEXT,
    name_gmina        TEXT
);


-- ---------------------------------------------------------------------
-- Herd turnover and its catalogues
-- ---------------------------------------------------------------------

-- storage-volume coefficient set: volumes per livestock unit (coef_PO manure,
-- coef_ZnGke liquid manure, coef_ZnGce slurry) and the correction factors
-- A..F used when sizing the manure slab and the tanks
CREATE TABLE t_container_volume_coef (
    id              INTEGER PRIMARY KEY,
    A               REAL,
    B               REAL,
    C               REAL,
    D               REAL,
    E               REAL,
    F               REAL,
    coef_PO         REAL,
    coef_ZnGce      REAL,
    coef_ZnGke      REAL,
    coef_ZnGke_drob REAL
);

-- nitrogen fertiliser equivalent: one row per source of nitrogen, giving the
-- effective share of nitrogen per kind of natural fertiliser for autumn and
-- for spring spreading (fractions)
CREATE TABLE t_nitr_fert_by_time (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    name_ist_nitr      TEXT,
    id_natural_fert    INTEGER,
    term_autumn_Ob     REAL,                -- manure
    term_autumn_G_P_Od REAL,                -- slurry, poultry or other droppings
    term_autumn_Gn     REAL,                -- liquid manure
    term_autumn_Fr_s   REAL,                -- separated solid fraction
    term_autumn_Fr_c   REAL,                -- separated liquid fraction
    term_autumn_I      REAL,                -- other
    term_spring_Ob     REAL,
    term_spring_G_P_Od REAL,
    term_spring_Gn     REAL,
    term_spring_Fr_s   REAL,
    term_spring_Fr_c   REAL,
    term_spring_I      REAL
);

-- animal group: one row per group of animal types, with its storage
-- coefficient set and what its litter-free housing yields
-- (chk_pom_odch 1 = solid droppings, 0 = slurry, od_type 3 = poultry droppings,
-- 1 or 2 = other droppings)
CREATE TABLE t_group_animal (
    id                       INTEGER PRIMARY KEY AUTOINCREMENT,
    name                     TEXT,
    id_container_volume_coef INTEGER,       -- t_container_volume_coef.id
    chk_pom_odch             INTEGER DEFAULT 0,
    od_type                  INTEGER,
    id_term_s                INTEGER        -- t_nitr_fert_by_time.id
);

-- animal type: one row per kind of animal, with livestock units per head and
-- per-head yearly production and nitrogen content for every housing system
-- (gl_ob deep litter, pl_ob shallow litter, pl_ob_g its liquid manure,
-- bz litter-free, So open system), G_c / P_c / Bz_c / So_c = system applies
CREATE TABLE t_type_animal (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    id_group_animal INTEGER,                -- t_group_animal.id
    name            TEXT,
    coef_DJP        REAL,                   -- livestock units per head
    gl_ob_prod_sz   REAL,                   -- t per head and year
    gl_ob_zaw       REAL,                   -- kg N per t
    pl_ob_prod_sz   REAL,
    pl_ob_zaw       REAL,
    pl_ob_g_prod_sz REAL,                   -- m3 per head and year
    pl_ob_g_zaw     REAL,                   -- kg N per m3
    bz_gpo_sz       REAL,
    bz_gpo_zaw      REAL,
    So_od_prod_sz   REAL,
    So_od_zaw       REAL,
    G_c             INTEGER,
    P_c             INTEGER,
    Bz_c            INTEGER,
    So_c            INTEGER,
    time_p          REAL,                   -- usual months spent in the group
    war_kon         REAL                    -- concentration deduction coefficient "w"
);

CREATE INDEX ix_t_type_animal_group ON t_type_animal (id_group_animal);

-- herd turnover: one row per client, farming year and animal type, with head
-- counts, average annual stock, livestock units and, per housing system, the
-- heads kept there and the natural fertiliser and nitrogen they produce
CREATE TABLE t_obrot_stada (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    id_info          INTEGER,
    id_year          INTEGER,
    id_type_animal   INTEGER,               -- t_type_animal.id
    stan_na_pocz     INTEGER,               -- stock at the start of the year
    pr_z_ur          INTEGER,               -- admissions: births
    pr_z_przek       INTEGER,               -- admissions: moved in from another group
    pr_z_zakup       INTEGER,               -- admissions: purchases
    pr_razem         INTEGER,
    roz_przek        INTEGER,               -- disposals: moved out to another group
    roz_sprzed       INTEGER,               -- disposals: sales and own slaughter
    roz_pad          INTEGER,               -- disposals: deaths and emergency slaughter
    roz_razem        INTEGER,
    stan_na_kon      INTEGER,               -- stock at the end of the year
    przelotow        REAL,                  -- throughput stock
    Il_mies_grup     REAL,                  -- months spent in the group
    stan_sr          REAL,                  -- average annual stock
    col_DJP          REAL,                  -- livestock units
    gl_ob_col_sr     REAL,
    gl_ob_prod_og    REAL,
    gl_ob_og_v_naw   REAL,
    gl_ob_sr_zaw     REAL,
    pl_ob_col_sr     REAL,
    pl_ob_prod_og    REAL,
    pl_ob_og_v_naw   REAL,
    pl_ob_sr_zaw     REAL,
    pl_ob_g_prod_og  REAL,
    pl_ob_g_og_v_naw REAL,
    pl_ob_g_sr_zaw   REAL,
    bz_col_sr        REAL,
    bz_prod_og       REAL,
    bz_og_v_naw      REAL,
    bz_sr_zaw        REAL,
    so_col_sr        REAL,
    so_prod_og       REAL,
    so_og_v_naw      REAL,
    so_sr_zaw        REAL
);

CREATE INDEX ix_t_obrot_stada_client_year ON t_obrot_stada (id_info, id_year);

-- animal register line: one row per animal stay read from an animal-register
-- export, kept per client and year until the next import of that client and year
CREATE TABLE List_os_3 (
    num_dz    TEXT,
    nm_pr     TEXT,                         -- farm (producer) number
    num_ident TEXT,                         -- animal identifier
    Gatunek   TEXT,                         -- animal kind, "bydło" for cattle
    data_p    TEXT,                         -- arrival, YYYY-MM-DD
    data_w    TEXT,                         -- leaving, YYYY-MM-DD or empty
    Pl        TEXT,                         -- sex, XX / XY
    Rasa      TEXT,                         -- breed code
    Data_r    TEXT,                         -- birth, YYYY-MM-DD
    id_info   INTEGER,
    id_year   INTEGER
);

CREATE INDEX ix_List_os_3_client_year ON List_os_3 (id_info, id_year);

-- register segment: one row per stretch of an animal's presence spent in one
-- age and sex class, holds the segments of the latest register import only
CREATE TABLE t_obrot_stada_2 (
    nom_ident      TEXT,
    id_year        INTEGER,
    id_info        INTEGER,
    id_type_animal INTEGER,
    stan_na_pocz   INTEGER,
    pr_z_przek     INTEGER,
    pr_z_zakup     INTEGER,
    pr_razem       INTEGER,
    roz_przek      INTEGER,
    roz_sprzed     INTEGER,
    roz_razem      INTEGER,
    stan_na_kon    INTEGER,
    Il_mies_grup   REAL,                    -- days spent in the class
    przelotow      REAL,
    stan_sr        REAL,
    col_DJP        REAL
);


-- ---------------------------------------------------------------------
-- Fertiliser catalogues
-- ---------------------------------------------------------------------

-- kind of natural fertiliser or organic waste (11 deep-litter manure,
-- 12 shallow-litter manure, 13 liquid manure, 14 slurry, 15 poultry droppings,
-- 16 other droppings, 17/18 separated fractions, 19 mixed, 0 field operations)
CREATE TABLE t_natural_fert (
    id   INTEGER PRIMARY KEY,
    name TEXT
);

-- after-effect group of natural fertilisers (state and year of spreading),
-- with the per-tonne after-effect coefficients used for last year's manure
CREATE TABLE t_group_ob_przed (
    id        INTEGER PRIMARY KEY,
    name      TEXT,
    N_coef    REAL,
    P2O5_coef REAL,
    K2O_coef  REAL,
    MgO       REAL
);

-- natural-fertiliser catalogue entry: nutrient contents per t or m3, keyed by
-- the same fertiliser code the farm lists use (e.g. 11001, 40002)
CREATE TABLE t_list_natural_sprav (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    name              TEXT,
    N                 REAL,                 -- kg N
    P                 REAL,                 -- kg P2O5
    K2O               REAL,                 -- kg K2O
    MgO               REAL,                 -- kg Mg
    id_natural_fert   INTEGER,              -- t_natural_fert.id
    id_group_ob_przed INTEGER,              -- t_group_ob_przed.id
    id_term           INTEGER,              -- t_nitr_fert_by_time.id
    id_group_animals  INTEGER,
    id_type           INTEGER               -- 1 solid, 2 liquid, 0 operation
);

-- mineral-fertiliser catalogue entry: contents in kg per 100 kg of product
CREATE TABLE t_list_mineral_sprav (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                   TEXT,
    N                      REAL,
    K20                    REAL,            -- K2O, the name is spelled with a zero
    Mg                     REAL,
    P2O5                   REAL,
    Fertilizer_consumption TEXT,
    Comments               TEXT
);


-- ---------------------------------------------------------------------
-- Farm fertiliser lists and sale contracts
-- ---------------------------------------------------------------------

-- farm natural fertiliser: one row per fertiliser a client has in a farming
-- year (generated from the herd, bought or added by hand). The code id is
-- unique only together with id_info and id_year, the same code recurs for
-- every farm and year, so the row key is id_1.
CREATE TABLE t_list_natural (
    id_1              INTEGER PRIMARY KEY AUTOINCREMENT,
    id                INTEGER NOT NULL,     -- fertiliser code
    name              TEXT,
    col_natural       REAL,                 -- t or m3 available
    col_azot          REAL,                 -- kg N in that quantity
    col_Azot_tn       REAL,                 -- kg N per t or m3
    J                 REAL,                 -- autumn nitrogen-equivalent share
    W                 REAL,                 -- spring nitrogen-equivalent share
    id_natural_fert   INTEGER,              -- t_natural_fert.id
    id_group_ob_przed INTEGER,              -- t_group_ob_przed.id
    col_P2O5          REAL,                 -- kg per t or m3
    col_K2O           REAL,
    col_Mg            REAL,
    col_inv           REAL,                 -- applied in the plan
    col_p             REAL,                 -- sold under contracts
    saldo             REAL,                 -- left
    Proc_saldo        REAL,                 -- share used or sold, per cent
    chk_zakup         INTEGER DEFAULT 0,    -- 1 = bought
    chk_add           INTEGER DEFAULT 0,    -- 1 = added by hand
    id_info           INTEGER,
    id_year           INTEGER
);

CREATE INDEX ix_t_list_natural_client_year ON t_list_natural (id_info, id_year, id);

-- farm mineral fertiliser: one row per purchase of a client in a farming year,
-- contents in per cent, quantities in kg
CREATE TABLE t_list_mineral_nitr_fert (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                   TEXT,
    N                      REAL,
    K20                    REAL,
    Mg                     REAL,
    P2O5                   REAL,
    col                    REAL,            -- kg bought
    price                  REAL,
    data_buy               TEXT,
    saller_name            TEXT,
    col_inv                REAL,            -- kg applied
    saldo                  REAL,            -- kg left
    Proc_saldo             REAL,            -- share used, per cent
    Comments               TEXT,
    Fertilizer_consumption REAL,
    id_info                INTEGER,
    id_year                INTEGER
);

CREATE INDEX ix_t_list_mineral_nitr_fert_client_year ON t_list_mineral_nitr_fert (id_info, id_year);

-- sale contract: one row per contract by which a client passes natural
-- fertiliser to another holder in a farming year
CREATE TABLE t_contract (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_info       INTEGER,                  -- seller
    id_year       INTEGER,
    nom_contract  TEXT,
    data_contract TEXT,
    ident_saller  TEXT,                     -- seller's identity card number
    name_client   TEXT,                     -- buyer
    adr_client    TEXT,
    ident_client  TEXT,                     -- buyer's identity card number
    way_sale      TEXT,                     -- form of settlement
    type_contract INTEGER,
    sale          REAL
);

CREATE INDEX ix_t_contract_client_year ON t_contract (id_info, id_year);

-- contract line: one fertiliser of the seller's list with its quantity and
-- delivery period, id_contract is negative while the contract is still unsaved
CREATE TABLE t_contract_detail (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_contract   INTEGER,                  -- t_contract.id
    id_naw        INTEGER,                  -- fertiliser code in t_list_natural
    col_naw       REAL,                     -- t or m3
    col_N         REAL,                     -- kg N per t or m3
    sale_data_beg TEXT,                     -- dd.mm.yyyy
    sale_data_end TEXT,
    col_naw_j     REAL,
    col_naw_w     REAL,
    id_year       INTEGER
);

CREATE INDEX ix_t_contract_detail_contract ON t_contract_detail (id_contract);


-- ---------------------------------------------------------------------
-- Crop, soil and term references of the fertilisation plan
-- ---------------------------------------------------------------------

-- application term: 1 autumn, 2 spring
CREATE TABLE t_term (
    id        INTEGER PRIMARY KEY,
    name_term TEXT
);

-- kind of plant (winter, spring, perennial), res = factor of the spring nitrogen reserve
CREATE TABLE t_type_plant (
    id   INTEGER PRIMARY KEY,
    name TEXT,
    res  REAL
);

-- soil category, with the multipliers of the nitrogen reserve, the maximum
-- nitrogen dose and the P2O5, K2O, MgO and CaO needs, and the effectiveness
-- of mineral nitrogen (coef_calc)
CREATE TABLE t_soil_category (
    id        INTEGER PRIMARY KEY,
    name      TEXT,
    res       REAL,
    coef_n    REAL,
    coef_P2O5 REAL,
    coef_K2O  REAL,
    coef_MgO  REAL,
    coef_CaO  REAL,
    coef_calc REAL
);

-- crop group for nutrient uptake, uptake figures per unit of yield
CREATE TABLE t_group_culture_All (
    id   INTEGER PRIMARY KEY,
    N    REAL,
    P2O5 REAL,
    K2O  REAL,
    MgO  REAL
);

-- crop of the regulation's list, with its maximum nitrogen dose, nitrogen
-- uptake per tonne of yield, cap of the need, legume marker and need multipliers
CREATE TABLE t_culture (
    id                   INTEGER PRIMARY KEY,
    uprawa               TEXT,
    max_daw_n_m          REAL,              -- kg N/ha
    pobr_skladnik        REAL,              -- kg N per t of yield
    redukcja             REAL,              -- cap of the need, 0 = none
    id_bob               INTEGER,           -- legume marker
    CaO_coef             REAL,
    P2O5_coef            REAL,
    K2O_coef             REAL,
    MgO_coef             REAL,
    id_group_culture_all INTEGER,           -- t_group_culture_All.id
    max_daw_m            REAL,
    max_plon             REAL,
    id_group_cultur      INTEGER
);

-- soil content class (P2O5, K2O and Mg alike), with the uptake multipliers
-- and the MgO multiplier per soil group (very light, light, medium, heavy, organic)
CREATE TABLE t_content_comp (
    id        INTEGER PRIMARY KEY,
    name      TEXT,
    res       REAL,
    P2O5_coef REAL,
    K2O_coef  REAL,
    MgO_g_b_l REAL,
    MgO_g_l   REAL,
    MgO_g_s   REAL,
    MgO_g_c   REAL,
    MgO_g_o   REAL
);

-- soil acidity class, with the CaO need in t/ha per soil group
CREATE TABLE t_type_acidity (
    id    INTEGER PRIMARY KEY,
    name  TEXT,
    res   REAL,
    g_b_l REAL,
    g_l   REAL,
    g_s   REAL,
    g_c   REAL,
    g_org REAL
);

-- kind of previous crop, quantity = nitrogen it leaves in kg N/ha
CREATE TABLE t_quantity_n_after_legumes (
    id       INTEGER PRIMARY KEY,
    name     TEXT,
    quantity INTEGER
);

-- crop group of the maximum-nitrogen table
CREATE TABLE t_group_culture (
    id   INTEGER PRIMARY KEY,
    name TEXT
);

-- maximum nitrogen from all sources per crop group
CREATE TABLE t_max_n_all (
    id                  INTEGER PRIMARY KEY,
    id_group_cult       INTEGER,            -- t_group_culture.id
    name                TEXT,
    max_n_mineral_natur REAL,
    max_n_natur         REAL,
    unit_n              REAL,
    max_res             REAL
);

-- unit nitrogen uptake of crops (reference only)
CREATE TABLE t_cultur (
    id        INTEGER PRIMARY KEY,
    Name      TEXT,
    coef      REAL,
    coef_j_oz REAL
);


-- ---------------------------------------------------------------------
-- Fertilisation plan and fertiliser register
-- ---------------------------------------------------------------------

-- plot of the fertilisation plan: one row per agricultural plot of a client
-- in a farming year, with its crop, yield and soil data and the computed
-- nitrogen figures, nutrient needs and nitrogen balance
CREATE TABLE t_plan_nawozovy (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    id_info          INTEGER,
    id_year          INTEGER,
    rol_dz           TEXT,                  -- plot designation
    nom_dz           TEXT,                  -- cadastral parcel numbers
    nom_dz_2         TEXT,                  -- parcel numbers as imported
    pow_h_real       REAL,                  -- plot area, ha
    pow_h            REAL,                  -- fertilised area, ha
    uprawa_file      TEXT,                  -- crop as named in the imported file
    id_uprawa        INTEGER,               -- t_culture.id
    plon_t           REAL,                  -- planned yield, t/ha
    id_type_plant    INTEGER,               -- t_type_plant.id
    id_kat_gleby     INTEGER,               -- t_soil_category.id
    id_z_P2O5        INTEGER,               -- t_content_comp.id
    id_z_K2O         INTEGER,               -- t_content_comp.id
    id_z_Mg          INTEGER,               -- t_content_comp.id
    id_z_pH          INTEGER,               -- t_type_acidity.id
    id_rod_przed     INTEGER,               -- t_quantity_n_after_legumes.id
    id_ob_przed      INTEGER,               -- fertiliser code in t_list_natural
    col_tn_przed     REAL,                  -- previous-crop manure dose, t/ha
    Field_1          REAL,                  -- spring mineral nitrogen reserve, kg N/ha
    Field_2          REAL,                  -- nitrogen need from the yield, kg N/ha
    Field_3          REAL,                  -- maximum nitrogen dose, kg N/ha
    Field_4          REAL,                  -- need as per cent of the maximum
    Field_5          REAL,                  -- effective nitrogen supplied, kg N/ha
    Field_6          REAL,                  -- nitrogen still to apply, kg N/ha
    Field_7          REAL,                  -- nitrogen still to apply on the plot, kg N
    Field_8          REAL,                  -- coverage of the need, per cent
    N_bilans         REAL,
    CaO_t            REAL,                  -- t/ha
    P2O5_t           REAL,                  -- kg/ha
    K2O_t            REAL,                  -- kg/ha
    MgO_t            REAL,                  -- kg/ha
    Daw_nn_N_st      REAL,                  -- nitrogen from solid natural fertilisers
    Daw_nn_N_pl      REAL,                  -- nitrogen from liquid natural fertilisers
    Daw_nn_N_all     REAL,                  -- nitrogen from all natural fertilisers
    Daw_nm_N_all     REAL,                  -- nitrogen from mineral fertilisers
    N_nm_rosl        REAL,                  -- effective mineral nitrogen
    N_nn_s_rosl      REAL,                  -- effective nitrogen, solid natural
    N_nn_p_rosl      REAL,                  -- effective nitrogen, liquid natural
    all_naw_doz      REAL,
    dawka_naw_min    REAL,
    il_naw_min       REAL,
    pobranie_plon_kg REAL,
    zap_n_pokr       REAL,
    il_naw_mineral   REAL
);

CREATE INDEX ix_t_plan_nawozovy_client_year ON t_plan_nawozovy (id_info, id_year);

-- natural-fertiliser application: one spreading of a farm natural fertiliser on a plot
CREATE TABLE t_plan_nawozovy_natural_detail (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    id_plan_nawozovy   INTEGER,             -- t_plan_nawozovy.id
    data_add_natural   TEXT,                -- date of application
    id_term            INTEGER,             -- t_term.id
    id_naw_natural     INTEGER,             -- fertiliser code in t_list_natural
    col_naw_natur_tn   REAL,                -- t/ha or m3/ha
    chk_full_data      INTEGER DEFAULT 0,   -- 1 = print the full date
    chk_fact_data      INTEGER DEFAULT 0,   -- 1 = actual, not planned, date
    col_naw_natur_Azot REAL,
    col_naw_natur_coef REAL,
    col_nn_s_rosl      REAL
);

CREATE INDEX ix_t_plan_nawozovy_natural_detail_plot ON t_plan_nawozovy_natural_detail (id_plan_nawozovy);

-- mineral-fertiliser application: one spreading of a farm mineral fertiliser on a plot
CREATE TABLE t_plan_nawozovy_mineral_detail (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    id_plan_nawozovy       INTEGER,         -- t_plan_nawozovy.id
    data_add_mineral       TEXT,            -- date of application
    id_naw_mineral         INTEGER,         -- t_list_mineral_nitr_fert.id
    col_naw_mineral_tn_ga  REAL,            -- kg/ha
    col_naw_mineral_tn_pow REAL,            -- kg on the fertilised area
    id_term                INTEGER,         -- t_term.id
    chk_full_data          INTEGER DEFAULT 0,
    chk_fact_data          INTEGER DEFAULT 0,
    col_naw_mineral_coef   REAL,
    col_nm_s_rosl          REAL
);

CREATE INDEX ix_t_plan_nawozovy_mineral_detail_plot ON t_plan_nawozovy_mineral_detail (id_plan_nawozovy);

-- plot import line: one line of an area-payment export, kept until the next import
CREATE TABLE load_csv (
    a1 TEXT,                                -- plot designation
    a2 TEXT,                                -- plot area as written
    a3 TEXT,                                -- crop as named in the file
    a4 TEXT,                                -- cadastral parcel identifier
    a5 TEXT,
    a6 TEXT
);


-- the database starts unversioned: the start-up upgrade takes it from here
INSERT INTO t_options (prog_ver) VALUES (NULL);
