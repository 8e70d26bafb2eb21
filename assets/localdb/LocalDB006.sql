-- The level database packaged with the game. The game copies the built file (assets/LocalDB006.db)
-- once into the player's data folder on the first launch; rebuild it with build_local_db.sh after
-- changing this file. Timestamps are "YYYY-MM-DD HH:MM:SS".
PRAGMA page_size = 4096;
PRAGMA user_version = 9;

CREATE TABLE stages (
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  last_change TEXT NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,          -- 1: test stage
  theme_index INTEGER NOT NULL DEFAULT 0,
  stagedata TEXT NOT NULL DEFAULT '',
  required_score_to_unlock INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE levels (
  id INTEGER PRIMARY KEY,
  stage_id INTEGER NOT NULL REFERENCES stages(id),
  sort_order REAL NOT NULL,
  creator INTEGER NOT NULL DEFAULT 0,
  last_change TEXT NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,
  leveldata TEXT NOT NULL DEFAULT '',        -- the serialized level record
  uploaded INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT ''              -- shown on the level plate
);
CREATE INDEX levels_by_stage ON levels(stage_id, sort_order);

CREATE TABLE solutions (
  level_id INTEGER PRIMARY KEY REFERENCES levels(id),
  solution TEXT NOT NULL,                    -- the serialized recorded solution
  last_change TEXT NOT NULL,
  uploaded INTEGER NOT NULL DEFAULT 0
);

-- Recorded solutions of the sand-ball scenes, by build index (the puzzle's are by level id above).
CREATE TABLE scene_solutions (
  level_id INTEGER PRIMARY KEY,
  solution TEXT NOT NULL,
  last_change TEXT NOT NULL,
  uploaded INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE level_stats (
  level_id INTEGER PRIMARY KEY REFERENCES levels(id),
  unlocked INTEGER NOT NULL DEFAULT 0,
  solved INTEGER NOT NULL DEFAULT 0,
  solution_unlocked INTEGER NOT NULL DEFAULT 0,
  p1 INTEGER NOT NULL DEFAULT 0,
  p2 INTEGER NOT NULL DEFAULT 0,
  p3 INTEGER NOT NULL DEFAULT 0,
  time_spent INTEGER NOT NULL DEFAULT 0,
  restarts INTEGER NOT NULL DEFAULT 0,
  solved_times INTEGER NOT NULL DEFAULT 0,
  stars INTEGER NOT NULL DEFAULT 0,
  uploaded INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE app_config (
  prop TEXT PRIMARY KEY,
  val TEXT NOT NULL
);

CREATE TABLE versions (
  name TEXT PRIMARY KEY,
  last_change TEXT NOT NULL
);

CREATE TABLE localization (
  key TEXT NOT NULL,
  language TEXT NOT NULL,
  val TEXT NOT NULL,
  PRIMARY KEY (key, language)
);

-- The puzzle's stages, levels and solutions come from assets/localdb/puzzle (see
-- tools/puzzle/puzzle_sql.py); build_local_db.sh adds them after this file.

INSERT INTO level_stats (level_id, unlocked) VALUES (1, 1);

INSERT INTO app_config VALUES
  ('easter_egg_reward', '3'),
  ('min_app_version', '1');

INSERT INTO versions VALUES
  ('levels', '2019-06-12 15:30:00'),
  ('stages', '2019-06-12 15:30:00'),
  ('solutions', '2019-06-12 15:30:00');

INSERT INTO localization VALUES
  ('Congrats', 'en', 'Congratulations'),
  ('OK', 'en', 'OK'),
  ('Cancel', 'en', 'Cancel');
