#pragma once
#include <QString>

class TestEnv;

// The world the forms tests and the screens start from: the sample data set
// and the shipped catalogue on the test database.

// Writes the sample data set under `folder` with the build's generator.
void GenerateSample(const QString& folder);
// DataPath with a fresh sample data set under `env`, the settings folder, the
// product title and the server name as the program sets them.
void UseSampleData(const TestEnv& env);
// The catalogue steps of the start-up check, in its order, on ObjConnection.
void RunCatalogueSteps();
// Leaves the catalogue as an earlier release did when two starts met: the
// shipped forms table without its key, every shipped form twice, and a marked
// copy of every shipped category under the next free ids (the copy of
// category k gets the first free id + k - 1). The catalogue must be complete.
void DoubleTheShippedCatalogue();
