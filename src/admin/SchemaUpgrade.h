#pragma once

class TDatabase;

// Brings a database made by an earlier version (or restored from an older backup) up to what
// this version writes. Every step looks before it changes anything, so running it at each
// start costs little and changes nothing the second time.
void UpgradeSchema(TDatabase& db);
