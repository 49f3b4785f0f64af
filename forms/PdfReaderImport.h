#pragma once
#include <QString>

namespace forms {

// Pushes a data file (XML) into a PDF form through Adobe Reader 7 or 8: the
// reader is found through the registry, started on the PDF file and driven to
// its form-data import with keystrokes. Without such a reader the installer
// from the support folder is offered.

// The reader's argument (the PDF file as it goes on the reader's command
// line), the document title the reader shows, and the data file's path. True
// when a reader of version 7 or 8 was found (and driven when the argument is
// not empty); false after the offer of the installer.
bool ImportXmlIntoPdf(const QString& readerArgument, const QString& documentTitle, const QString& dataFile);
// Starts the reader (version 7 or 8; any other does nothing) and drives the import.
void RunReaderImport(const QString& readerPath, int version, const QString& readerArgument,
                     const QString& documentTitle, const QString& dataFile);

// The reader's path in the registry's open command: the text before the
// switch "/u" (or "/ u") without the blank before it; empty without a switch.
QString ReaderPathOfCommand(const QString& command);
// 7 or 8 for a file version that the import drives, 0 for any other.
int ReaderVersionOf(const QString& fileVersion);
// The window title of the reader's document.
QString ReaderWindowTitle(int version, const QString& documentTitle);

// The pause between two looks for the reader's window (milliseconds).
int ReaderAttemptPause();
void SetReaderAttemptPause(int milliseconds);

}  // namespace forms
