#include "controls/PropertyBag.h"

#include <QBuffer>
#include <QDataStream>

namespace controls {

Picture Picture::FromBitmap(const QImage& image)
{
    Picture p;
    p.kind = image.isNull() ? None : Bitmap;
    p.image = image.convertToFormat(QImage::Format_RGB32);
    return p;
}

Picture Picture::FromIcon(const QImage& image)
{
    Picture p;
    p.kind = image.isNull() ? None : Icon;
    p.image = image.convertToFormat(QImage::Format_ARGB32);
    return p;
}

namespace {

bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Numbers and Booleans convert into each other as the bag's users expect.
std::optional<double> asNumber(const PropertyBag::Value& v)
{
    if (auto b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
    if (auto i = std::get_if<int16_t>(&v)) return *i;
    if (auto i = std::get_if<int32_t>(&v)) return *i;
    if (auto f = std::get_if<float>(&v)) return *f;
    return std::nullopt;
}

enum Tag : quint8 { TBool = 1, TInt16, TInt32, TSingle, TText, TFont, TPicture };
constexpr quint32 kMagic = 0x59504231;  // "YPB1"

}  // namespace

const PropertyBag::Value* PropertyBag::find(const QString& key) const
{
    for (const auto& e : entries_)
        if (sameKey(e.key, key)) return &e.value;
    return nullptr;
}

const PropertyBag::Value* PropertyBag::lookup(const QString& key) const
{
    readLog_ << key;
    return find(key);
}

bool PropertyBag::ReadBool(const QString& key, bool def) const
{
    const Value* v = lookup(key);
    if (!v) return def;
    auto n = asNumber(*v);
    return n ? *n != 0 : def;
}

int16_t PropertyBag::ReadInt16(const QString& key, int16_t def) const
{
    const Value* v = lookup(key);
    if (!v) return def;
    auto n = asNumber(*v);
    return n && *n >= -32768 && *n <= 32767 ? static_cast<int16_t>(*n) : def;
}

int32_t PropertyBag::ReadInt32(const QString& key, int32_t def) const
{
    const Value* v = lookup(key);
    if (!v) return def;
    auto n = asNumber(*v);
    return n && *n >= -2147483648.0 && *n <= 2147483647.0 ? static_cast<int32_t>(*n) : def;
}

float PropertyBag::ReadSingle(const QString& key, float def) const
{
    const Value* v = lookup(key);
    if (!v) return def;
    auto n = asNumber(*v);
    return n ? static_cast<float>(*n) : def;
}

uint32_t PropertyBag::ReadColor(const QString& key, uint32_t def) const
{
    return static_cast<uint32_t>(ReadInt32(key, static_cast<int32_t>(def)));
}

QString PropertyBag::ReadText(const QString& key, const QString& def) const
{
    const Value* v = lookup(key);
    if (!v) return def;
    if (auto s = std::get_if<QString>(v)) return *s;
    return def;
}

QFont PropertyBag::ReadFont(const QString& key, const QFont& def) const
{
    const Value* v = lookup(key);
    if (auto f = v ? std::get_if<QFont>(v) : nullptr) return *f;
    return def;
}

Picture PropertyBag::ReadPicture(const QString& key, const Picture& def) const
{
    const Value* v = lookup(key);
    if (auto p = v ? std::get_if<Picture>(v) : nullptr) return *p;
    return def;
}

void PropertyBag::Write(const QString& key, const Value& value)
{
    for (auto& e : entries_)
        if (sameKey(e.key, key)) {
            e.value = value;
            return;
        }
    entries_.push_back({key, value});
}

void PropertyBag::Write(const QString& key, const Value& value, const Value& def)
{
    if (value == def) {
        std::erase_if(entries_, [&](const Entry& e) { return sameKey(e.key, key); });
        return;
    }
    Write(key, value);
}

QStringList PropertyBag::Keys() const
{
    QStringList keys;
    for (const auto& e : entries_) keys << e.key;
    return keys;
}

bool PropertyBag::operator==(const PropertyBag& o) const
{
    if (entries_.size() != o.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!sameKey(entries_[i].key, o.entries_[i].key) || !(entries_[i].value == o.entries_[i].value)) return false;
    return true;
}

QByteArray PropertyBag::Save() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << quint32(entries_.size());
    for (const auto& e : entries_) {
        out << e.key;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) out << quint8(TBool) << v;
                else if constexpr (std::is_same_v<T, int16_t>) out << quint8(TInt16) << qint16(v);
                else if constexpr (std::is_same_v<T, int32_t>) out << quint8(TInt32) << qint32(v);
                else if constexpr (std::is_same_v<T, float>) out << quint8(TSingle) << v;
                else if constexpr (std::is_same_v<T, QString>) out << quint8(TText) << v;
                else if constexpr (std::is_same_v<T, QFont>) out << quint8(TFont) << v.toString();
                else out << quint8(TPicture) << quint8(v.kind) << v.image;
            },
            e.value);
    }
    return bytes;
}

PropertyBag PropertyBag::Load(const QByteArray& bytes, bool* ok)
{
    PropertyBag bag;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, count = 0;
    in >> magic >> count;
    bool good = in.status() == QDataStream::Ok && magic == kMagic && count < 100000;
    for (quint32 i = 0; good && i < count; ++i) {
        QString key;
        quint8 tag = 0;
        in >> key >> tag;
        Value value;
        switch (tag) {
        case TBool: { bool b = false; in >> b; value = b; break; }
        case TInt16: { qint16 n = 0; in >> n; value = int16_t(n); break; }
        case TInt32: { qint32 n = 0; in >> n; value = int32_t(n); break; }
        case TSingle: { float f = 0; in >> f; value = f; break; }
        case TText: { QString s; in >> s; value = s; break; }
        case TFont: {
            QString s;
            in >> s;
            QFont f;
            good = f.fromString(s);
            value = f;
            break;
        }
        case TPicture: {
            quint8 kind = 0;
            Picture p;
            in >> kind >> p.image;
            good = kind <= Picture::Icon;
            p.kind = p.image.isNull() ? Picture::None : Picture::Kind(kind);
            value = p;
            break;
        }
        default: good = false;
        }
        good = good && in.status() == QDataStream::Ok && !key.isEmpty();
        if (good) bag.Write(key, value);
    }
    if (!good) bag.Clear();
    if (ok) *ok = good;
    return bag;
}

}  // namespace controls
