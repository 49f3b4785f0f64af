#pragma once

// Takes a restore point of the data database when one is due (or always with
// `force`), provided the server is local and restore points are switched on.
void CreateRestorePoint(bool force);
