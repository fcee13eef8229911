-- Farming years (t_year) offered for clients: 2010 to 2040.
-- A farming year Y runs from 1 July Y-1 to 30 June Y; year holds Y as decimal text.
-- The ids run in calendar order, so the previous-year copy of the herd finds year Y-1
-- by its text and the drop-downs list the years in order.
-- source: none needed, the range is this system's own choice: records of the nitrates
-- programme are kept for 3 years and plans are made a season ahead, 2010 leaves room for
-- older records brought in from paper, 2040 for plans to come; kind: estimate

INSERT INTO t_year (id, year) VALUES (1, '2010');
INSERT INTO t_year (id, year) VALUES (2, '2011');
INSERT INTO t_year (id, year) VALUES (3, '2012');
INSERT INTO t_year (id, year) VALUES (4, '2013');
INSERT INTO t_year (id, year) VALUES (5, '2014');
INSERT INTO t_year (id, year) VALUES (6, '2015');
INSERT INTO t_year (id, year) VALUES (7, '2016');
INSERT INTO t_year (id, year) VALUES (8, '2017');
INSERT INTO t_year (id, year) VALUES (9, '2018');
INSERT INTO t_year (id, year) VALUES (10, '2019');
INSERT INTO t_year (id, year) VALUES (11, '2020');
INSERT INTO t_year (id, year) VALUES (12, '2021');
INSERT INTO t_year (id, year) VALUES (13, '2022');
INSERT INTO t_year (id, year) VALUES (14, '2023');
INSERT INTO t_year (id, year) VALUES (15, '2024');
INSERT INTO t_year (id, year) VALUES (16, '2025');
INSERT INTO t_year (id, year) VALUES (17, '2026');
INSERT INTO t_year (id, year) VALUES (18, '2027');
INSERT INTO t_year (id, year) VALUES (19, '2028');
INSERT INTO t_year (id, year) VALUES (20, '2029');
INSERT INTO t_year (id, year) VALUES (21, '2030');
INSERT INTO t_year (id, year) VALUES (22, '2031');
INSERT INTO t_year (id, year) VALUES (23, '2032');
INSERT INTO t_year (id, year) VALUES (24, '2033');
INSERT INTO t_year (id, year) VALUES (25, '2034');
INSERT INTO t_year (id, year) VALUES (26, '2035');
INSERT INTO t_year (id, year) VALUES (27, '2036');
INSERT INTO t_year (id, year) VALUES (28, '2037');
INSERT INTO t_year (id, year) VALUES (29, '2038');
INSERT INTO t_year (id, year) VALUES (30, '2039');
INSERT INTO t_year (id, year) VALUES (31, '2040');
