-- The edition of the reference tables (t_options.programme_edition), printed in the stamp
-- at the foot of every document beside the print date and on the title page, so that a
-- printout says which tables its figures came from. It names the programme whose tables
-- the animal types, nitrogen equivalents, crop uptake, previous-crop credits and soil
-- reserves of this seed follow (see data/README.md for the figures that are estimates).
-- source: Rozporządzenie Rady Ministrów z 5 czerwca 2018 r. (Dz.U. 2018 poz. 1339) and
-- the programme of 2020 (Dz.U. 2020 poz. 243), which kept its tables; kind: regulation
UPDATE t_options SET programme_edition = 'program azotanowy 2018 (Dz.U. 2018 poz. 1339; tabele jak w Dz.U. 2020 poz. 243)';
