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
