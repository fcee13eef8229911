-- Spreading terms (t_term) and kinds of plant (t_type_plant).

-- Terms of spreading. Term 1 is autumn, term 2 spring: a natural fertiliser spread in
-- term 1 counts with its autumn nitrogen equivalent (J), in any other term with its
-- spring equivalent (W); a date from July to December falls in term 1, from January to
-- June in term 2. The periods themselves (1 March to the commune's autumn date for
-- mineral nitrogen, until 30 November for natural fertilisers in the system's calendar)
-- come with the communes and the dose dialogs.
-- source: nitrates action programme, Dz.U. 2023 poz. 244 (spreading periods, spring and
-- autumn); kind: regulation
INSERT INTO t_term (id, name_term) VALUES (1, 'Jesień');
INSERT INTO t_term (id, name_term) VALUES (2, 'Wiosna');

-- Kinds of plant. res multiplies the soil category's spring mineral-nitrogen reserve
-- (t_soil_category.res): the share of the soil's mineral nitrogen that the crop can use,
-- 0.9 for winter crops and for perennial crops and grassland, 0.6 for spring crops (a
-- spring crop roots after part of the reserve has moved below its reach).
-- source: crop factor of the soil's spring Nmin as transcribed with the nitrates action
--   programme's tables (Dz.U. 2018 poz. 1339) in the public nawozowy.pl repository
--   (github.com/DeVeLo/nawozowy.pl, its crop table, column "wspolczynnik"); the
--   transcription does not say where the factor comes from; kind: advisory
INSERT INTO t_type_plant (id, name, res) VALUES (1, 'ozima', 0.9);
INSERT INTO t_type_plant (id, name, res) VALUES (2, 'jara', 0.6);
INSERT INTO t_type_plant (id, name, res) VALUES (3, 'wieloletnia', 0.9);
