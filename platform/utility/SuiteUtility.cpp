#include "platform/utility/SuiteUtility.h"

#include "platform/Error.h"

namespace platform {

SuiteUtility::SuiteUtility() = default;
SuiteUtility::~SuiteUtility() = default;
void SuiteUtility::InitializeComponents(bool) {}
void SuiteUtility::SetEditionCode(const QString& code) { edition_ = code; }
void SuiteUtility::UnpackContainer(const QString& path, const QString&, const QString&, const QString&)
{
    throw Error(QStringLiteral("Cannot unpack ") + path);
}
void SuiteUtility::ShowAbout(const QString&, const QString&, int&) {}
void SuiteUtility::ReportBug() {}
void SuiteUtility::ShowVersionHistory(const QString&, int&) {}
void SuiteUtility::ShowShortcutTable(const QVector<QStringList>&, int&) {}

}  // namespace platform
