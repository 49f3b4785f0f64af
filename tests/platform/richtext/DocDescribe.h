#pragma once
#include <QTextDocument>
#include <QString>

// A readable account of everything the RTF layer keeps of a document: page,
// paragraphs with their formats, runs with theirs, lists, tables. Two
// documents with the same account look and print the same.
QString DescribeDocument(const QTextDocument& doc);
