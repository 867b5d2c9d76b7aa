-- The sample.ctd document in the SQLite form: sqlite3 sample.ctb < sample.sql
CREATE TABLE bookmark (node_id INTEGER UNIQUE, sequence INTEGER);
CREATE TABLE children (node_id INTEGER UNIQUE, father_id INTEGER, sequence INTEGER);
CREATE TABLE codebox (node_id INTEGER, offset INTEGER, justification TEXT, txt TEXT, syntax TEXT, width INTEGER, height INTEGER, is_width_pix INTEGER, do_highl_bra INTEGER, do_show_linenum INTEGER);
CREATE TABLE grid (node_id INTEGER, offset INTEGER, justification TEXT, txt TEXT, col_min INTEGER, col_max INTEGER);
CREATE TABLE image (node_id INTEGER, offset INTEGER, justification TEXT, anchor TEXT, png BLOB, filename TEXT, link TEXT, time INTEGER);
CREATE TABLE node (node_id INTEGER UNIQUE, name TEXT, txt TEXT, syntax TEXT, tags TEXT, is_ro INTEGER, is_richtxt INTEGER, has_codebox INTEGER, has_table INTEGER, has_image INTEGER, level INTEGER, ts_creation INTEGER, ts_lastsave INTEGER);
INSERT INTO node VALUES (1, 'Богатый', '<?xml version="1.0" encoding="UTF-8"?><node><rich_text>Обычный </rich_text><rich_text weight="heavy">жирный</rich_text><rich_text> </rich_text><rich_text style="italic">курсив</rich_text><rich_text>
</rich_text><rich_text underline="single">подчёркнутый</rich_text><rich_text> </rich_text><rich_text strikethrough="true">зачёркнутый</rich_text><rich_text>
</rich_text><rich_text foreground="#ffff00000000">красный</rich_text><rich_text> </rich_text><rich_text scale="h1" justification="center">Большой</rich_text></node>', 'custom-colors', '', 0, 1, 0, 0, 1, 0, 0, 0);
INSERT INTO node VALUES (2, 'Простой', 'строка 1
строка 2', 'plain-text', '', 0, 0, 0, 0, 0, 1, 0, 0);
INSERT INTO node VALUES (3, 'Код', 'def f():
    return 1', 'python', '', 0, 0, 0, 0, 0, 1, 0, 0);
INSERT INTO node VALUES (4, 'Объекты', '<?xml version="1.0" encoding="UTF-8"?><node><rich_text>До таблицы
</rich_text><rich_text>После таблицы </rich_text><rich_text link="webs https://example.org">сайт</rich_text><rich_text> и </rich_text><rich_text link="node 2">узел</rich_text><rich_text>
Конец</rich_text></node>', 'custom-colors', '', 0, 1, 1, 1, 1, 0, 0, 0);
INSERT INTO node VALUES (5, 'Только дети', '<?xml version="1.0" encoding="UTF-8"?><node></node>', 'custom-colors', '', 0, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO node VALUES (6, 'Глубже', '<?xml version="1.0" encoding="UTF-8"?><node><rich_text>текст с детьми</rich_text></node>', 'custom-colors', '', 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO node VALUES (7, 'a|b', 'лист', 'plain-text', '', 0, 0, 0, 0, 0, 2, 0, 0);
INSERT INTO node VALUES (8, 'Лист наверху', '<?xml version="1.0" encoding="UTF-8"?><node><rich_text>один</rich_text></node>', 'custom-colors', '', 0, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO children VALUES (1, 0, 1);
INSERT INTO children VALUES (2, 1, 1);
INSERT INTO children VALUES (3, 1, 2);
INSERT INTO children VALUES (4, 0, 2);
INSERT INTO children VALUES (5, 0, 3);
INSERT INTO children VALUES (6, 5, 1);
INSERT INTO children VALUES (7, 6, 1);
INSERT INTO children VALUES (8, 0, 4);
INSERT INTO image VALUES (1, 8, 'left', '', X'89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d49444154789c63f8cf0004ff01070001ffe2239e590000000049454e44ae426082', '', '', 0);
INSERT INTO image VALUES (4, 0, 'left', 'якорь', X'', '', '', 0);
INSERT INTO image VALUES (4, 45, 'left', '', X'25504446', 'report.pdf', '', 0);
INSERT INTO grid VALUES (4, 12, 'left', '<?xml version="1.0" encoding="UTF-8"?><table col_min="40" col_max="400"><row><cell>A</cell><cell>B</cell></row><row><cell>1</cell><cell>2</cell></row></table>', 40, 400);
INSERT INTO codebox VALUES (4, 44, 'left', 'print(1)', 'python', 300, 100, 1, 1, 0);
