// libFuzzer target for the RTF reader; built and run by scripts/fuzz.sh.
#include "platform/richtext/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QGuiApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Input that does not look like RTF is refused at the door; give most of
    // it the header so that the fuzzer's time goes into the reader.
    if (!platform::richtext::IsRtf(bytes) && !bytes.isEmpty() && (bytes[0] & 1)) bytes.prepend("{\\rtf1 ");
    QTextDocument doc;
    platform::richtext::ReadRtf(bytes, doc);
    // What was read must write and read back to the same text.
    QTextDocument again;
    platform::richtext::ReadRtf(platform::richtext::WriteRtf(doc), again);
    if (again.toPlainText() != doc.toPlainText()) std::abort();
    return 0;
}
