#pragma once
#include <exception>

namespace platform::db {

// When `e` says the database server cannot be reached, shows that once for the
// step the user took (the failures of its later statements are not shown
// again) and answers true; for any other failure it shows nothing and answers false.
bool ReportServerAway(const std::exception& e);

}  // namespace platform::db
