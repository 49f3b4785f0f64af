#pragma once
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace controls {

// A picture property: a bitmap drawn as it stands, or an icon whose transparent
// parts take the control's mask colour when it is drawn.
struct Picture {
    enum Kind { None, Bitmap, Icon };
    Kind kind = None;
    QImage image;

    static Picture FromBitmap(const QImage& image);
    static Picture FromIcon(const QImage& image);
    bool isNull() const { return kind == None || image.isNull(); }
    int width() const { return isNull() ? 0 : image.width(); }
    int height() const { return isNull() ? 0 : image.height(); }
    bool operator==(const Picture& o) const { return kind == o.kind && image == o.image; }
};

// The design-time properties of one control as its host window keeps them:
// typed values under fixed keys, in the order they were written. Reading a
// missing key (or one of an incompatible type) gives the default.
class PropertyBag {
public:
    using Value = std::variant<bool, int16_t, int32_t, float, QString, QFont, Picture>;

    bool Contains(const QString& key) const { return find(key) != nullptr; }
    const Value* find(const QString& key) const;

    bool ReadBool(const QString& key, bool def) const;
    int16_t ReadInt16(const QString& key, int16_t def) const;
    int32_t ReadInt32(const QString& key, int32_t def) const;
    float ReadSingle(const QString& key, float def) const;
    // Colours are kept as 32-bit integers; system colour indexes come back unchanged.
    uint32_t ReadColor(const QString& key, uint32_t def) const;
    QString ReadText(const QString& key, const QString& def) const;
    QFont ReadFont(const QString& key, const QFont& def) const;
    Picture ReadPicture(const QString& key, const Picture& def) const;

    // Stores the value; a key already present keeps its place.
    void Write(const QString& key, const Value& value);
    // Stores the value unless it equals the default (then an old value is removed).
    void Write(const QString& key, const Value& value, const Value& def);
    void WriteColor(const QString& key, uint32_t value) { Write(key, int32_t(value)); }
    void WriteColor(const QString& key, uint32_t value, uint32_t def) { Write(key, int32_t(value), int32_t(def)); }

    QStringList Keys() const;
    // The keys asked for by the Read functions, in order (what a control read back).
    const QStringList& ReadLog() const { return readLog_; }
    void ClearReadLog() { readLog_.clear(); }
    void Clear() { entries_.clear(); readLog_.clear(); }
    bool operator==(const PropertyBag& o) const;

    // The host window keeps the bag with its layout in this form.
    QByteArray Save() const;
    // Bad input gives an empty bag and ok = false.
    static PropertyBag Load(const QByteArray& bytes, bool* ok = nullptr);

private:
    const Value* lookup(const QString& key) const;
    struct Entry {
        QString key;
        Value value;
    };
    std::vector<Entry> entries_;
    mutable QStringList readLog_;
};

}  // namespace controls
