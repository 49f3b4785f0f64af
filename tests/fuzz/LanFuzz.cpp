// libFuzzer target: the reading of config.lan, from its bytes to the line it
// takes or the faulty line it names.
#include "shell/LanFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const shell::LanReading r = ReadLanLines(bytes, QStringLiteral("YavForm"));
    switch (r.kind) {
    case shell::LanReading::Taken:
    case shell::LanReading::Last:
        // A taken line is a setting line of the key, with no NUL in it.
        if (r.fields.size() < 6 || r.fields.size() > 8 || r.line < 1) std::abort();
        if (r.fields[0].compare(QStringLiteral("YavForm"), Qt::CaseInsensitive) != 0) std::abort();
        if (r.kind == shell::LanReading::Taken && r.fields[5] != QStringLiteral("1")) std::abort();
        for (const QString& f : r.fields)
            if (f.contains(QChar(0))) std::abort();
        break;
    case shell::LanReading::Fault:
        if (r.line < 1 || r.fault.isEmpty() || !r.fields.isEmpty()) std::abort();
        break;
    case shell::LanReading::None:
        if (!r.fields.isEmpty()) std::abort();
        break;
    }
    return 0;
}
