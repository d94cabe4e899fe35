/*
 * Converts the values that editors and drivers supply into what a field of each kind stores, and
 * formats stored values as text. Value and SetValue go through the owning DataSet's current row.
 * SetValue first passes the value through Convert for the field's kind, which throws
 * EDatabaseError on text it cannot read. Date-times also have a packed 64-bit form and a fast
 * reader for ISO-style text. PackText and ParseDateTime try that reader first and fall back to
 * QDateTime formats.
 */
#include "Field.h"

#include "DataSet.h"
#include "platform/Exceptions.h"

#include <QLocale>

namespace {

// The overloads let Digits and ParseIsoParts read both QStringView and QLatin1StringView through
// one template.
char16_t Unit(QChar c) {
    return c.unicode();
}

char16_t Unit(QLatin1Char c) {
    return c.unicode();
}

// Reads count decimal digits starting at from, so "07" gives 7. A non-digit clears *ok and returns
// 0, but success never sets *ok, so several calls can share one flag and any failure sticks.
template <typename Text> int Digits(Text text, qsizetype from, qsizetype count, bool* ok) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = Unit(text[i]);
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored form "yyyy-MM-dd hh:mm:ss" (also with 'T' and fractions) is read without
// QDateTime, whose local-time arithmetic is far too slow for 100,000 rows.
template <typename Text> bool ParseIsoParts(Text text, QDate* date, QTime* time) {
    // Needs at least ten units with dashes at 4 and 7; the unit before the time and the colons are
    // not checked, so a space, a 'T' or anything else is accepted there.
    bool ok = text.size() >= 10 && Unit(text[4]) == u'-' && Unit(text[7]) == u'-';
    if (!ok) return false;
    *date = QDate(Digits(text, 0, 4, &ok), Digits(text, 5, 2, &ok), Digits(text, 8, 2, &ok));
    if (!ok || !date->isValid()) return false;
    // A date alone must be exactly ten units long; eleven to fifteen units are refused.
    if (text.size() < 16) {
        *time = QTime(0, 0);
        return text.size() == 10;
    }
    const int hour = Digits(text, 11, 2, &ok);
    const int minute = Digits(text, 14, 2, &ok);
    // Seconds are optional: sixteen units, ending at the minutes, give zero seconds.
    const int second = text.size() >= 19 ? Digits(text, 17, 2, &ok) : 0;
    int msec = 0;
    if (text.size() >= 21 && Unit(text[19]) == u'.') {
        const qsizetype n = std::min<qsizetype>(3, text.size() - 20);
        // Up to three fraction digits scale to milliseconds: ".5" gives 500, ".25" gives 250,
        // ".123" gives 123; further digits are ignored.
        msec = Digits(text, 20, n, &ok) * (n == 1 ? 100 : n == 2 ? 10 : 1);
    }
    *time = QTime(hour, minute, second, msec);
    // An out-of-range hour or minute, such as 24 or 60, fails the QTime validity check.
    return ok && time->isValid();
}

constexpr qint64 kMsecsPerDay = 86400000;

QString FloatText(double value) {
    // Fifteen significant digits, so 0.1 prints as "0.1" rather than its full binary expansion;
    // very large or tiny values switch to exponent form.
    return QString::number(value, 'g', 15);
}

} // namespace

Field::Field(DataSet& owner, int index, FieldKind kind, QString name)
    : m_owner(owner), m_index(index), m_kind(kind), m_name(std::move(name)) {}

QVariant Field::Value() const {
    return m_owner.CurrentValue(m_index);
}

void Field::SetValue(const QVariant& value) {
    // Conversion happens before storing, so a value Convert refuses throws and leaves the field
    // unchanged.
    m_owner.SetCurrentValue(m_index, Normalize(value));
}

QString Field::AsString() const {
    return ToText(Value());
}

int Field::AsInteger() const {
    // The 64-bit result is narrowed to int; a stored text that is not an integer throws here as
    // well.
    return int(Convert(FieldKind::Integer, Value()).toLongLong());
}

double Field::AsFloat() const {
    return Convert(FieldKind::Float, Value()).toDouble();
}

bool Field::AsBoolean() const {
    return Convert(FieldKind::Boolean, Value()).toBool();
}

QDateTime Field::AsDateTime() const {
    return Convert(FieldKind::DateTime, Value()).toDateTime();
}

QByteArray Field::AsBytes() const {
    return Convert(FieldKind::Blob, Value()).toByteArray();
}

QVariant Field::Normalize(const QVariant& value) const {
    return Convert(m_kind, value);
}

namespace {

// Typed text such as " 12 " is a number; anything else is refused with the field's message.
QVariant ParseNumber(const QString& text, bool integer) {
    // Blank text is null, so clearing a number editor empties the field instead of failing.
    const QString s = text.trimmed();
    if (s.isEmpty()) return {};
    bool ok = false;
    // toLongLong accepts no decimal point, so an integer field refuses "1.5".
    const QVariant n = integer ? QVariant(s.toLongLong(&ok)) : QVariant(s.toDouble(&ok));
    if (!ok)
        throw EDatabaseError((integer ? QStringLiteral("'%1' 不是有效的整数")
                                      : QStringLiteral("'%1' 不是有效的数值")).arg(text));
    return n;
}

} // namespace

QVariant Field::Convert(FieldKind kind, const QVariant& value) {
    // Null or invalid input gives null for every kind.
    if (!value.isValid() || value.isNull()) return {};
    const bool isText = value.typeId() == QMetaType::QString;
    switch (kind) {
    case FieldKind::Integer:
        if (isText) return ParseNumber(value.toString(), true);
        // Doubles round to the nearest integer, so 2.4 becomes 2 and 2.5 becomes 3.
        if (value.typeId() == QMetaType::Double) return qint64(qRound64(value.toDouble()));
        return value.toLongLong();
    case FieldKind::Float:
        return isText ? ParseNumber(value.toString(), false) : QVariant(value.toDouble());
    case FieldKind::Boolean:
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty()) return {};
            // "true" in any case, or a non-zero integer text, is true; "yes" and "2.5" read as
            // false because toInt gives 0 for them.
            return s.compare(u"true", Qt::CaseInsensitive) == 0 || s.toInt() != 0;
        }
        return value.toBool();
    case FieldKind::DateTime: {
        // Text and byte arrays are parsed, and unreadable text throws instead of becoming null.
        if (isText || value.typeId() == QMetaType::QByteArray) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty()) return {};
            const QDateTime dt = ParseDateTime(s);
            if (!dt.isValid()) throw EDatabaseError(QStringLiteral("'%1' 不是有效的日期").arg(s));
            return dt;
        }
        if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return {};
        // Stored date-times are naive wall-clock times; drop any zone the driver attached.
        return QDateTime(dt.date(), dt.time());
    }
    case FieldKind::String:
    case FieldKind::Memo: {
        // Other types go through ToText, so a double 0.1 is stored as "0.1" and a boolean as
        // "True"; an empty result becomes null, so empty text and null are the same value.
        QString s = ToText(value);
        if (s.isEmpty()) return {};
        return s;
    }
    case FieldKind::Blob: {
        // Text becomes its UTF-8 bytes, and empty bytes are stored as null.
        QByteArray b = value.typeId() == QMetaType::QString ? value.toString().toUtf8()
                                                           : value.toByteArray();
        if (b.isEmpty()) return {};
        return b;
    }
    }
    return {};
}

QString Field::ToText(const QVariant& stored) {
    if (!stored.isValid()) return {};
    switch (stored.typeId()) {
    case QMetaType::Double:
        return FloatText(stored.toDouble());
    case QMetaType::Bool:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime dt = stored.toDateTime();
        // A time of exactly midnight prints the date alone; seconds are the finest unit shown, so
        // milliseconds do not appear in text.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(u"yyyy-MM-dd");
        return dt.toString(u"yyyy-MM-dd hh:mm:ss");
    }
    case QMetaType::QDate:
        return stored.toDate().toString(u"yyyy-MM-dd");
    default:
        return stored.toString();
    }
}

QString Field::FormatValue(const QVariant& stored) const {
    // With no display format, or for a null value, the result is plain ToText.
    if (!stored.isValid() || m_displayFormat.isEmpty()) return ToText(stored);
    if (m_kind == FieldKind::DateTime) return stored.toDateTime().toString(m_displayFormat);
    if (m_kind == FieldKind::Float || m_kind == FieldKind::Integer) {
        // Display formats such as "0.00" or "#,##0.00": the decimals after the point count.
        const qsizetype point = m_displayFormat.indexOf(u'.');
        // Decimals are the characters after the first point: in "#,##0.00" the point is at 5 of 8
        // characters, giving 2; "0" gives 0.
        const int decimals = point < 0 ? 0 : int(m_displayFormat.size() - point - 1);
        // Formats with a comma go through the C locale, the others through QString::number; both
        // round to that many decimals.
        if (m_displayFormat.contains(u','))
            return QLocale::c().toString(stored.toDouble(), 'f', decimals);
        return QString::number(stored.toDouble(), 'f', decimals);
    }
    return ToText(stored);
}

qint64 Field::PackDateTime(const QDateTime& value) {
    // Julian day times 86,400,000 plus milliseconds since midnight: day 2 at 01:00 gives
    // 172,800,000 + 3,600,000 = 176,400,000. Any zone is ignored.
    return value.date().toJulianDay() * kMsecsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime Field::UnpackDateTime(qint64 packed) {
    // Floor division puts negative packs on the day before: -1 gives day -1 and 86,399,999 ms,
    // that is 23:59:59.999.
    const qint64 day = packed >= 0 ? packed / kMsecsPerDay : (packed - kMsecsPerDay + 1) / kMsecsPerDay;
    return QDateTime(QDate::fromJulianDay(day),
                     QTime::fromMSecsSinceStartOfDay(int(packed - day * kMsecsPerDay)));
}

bool Field::PackText(QStringView text, qint64* packed) {
    QDate date;
    QTime time;
    // The fast path packs directly without building a QDateTime.
    if (ParseIsoParts(text, &date, &time)) {
        *packed = date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
        return true;
    }
    const QDateTime dt = ParseDateTime(text);
    if (!dt.isValid()) return false;
    *packed = PackDateTime(dt);
    return true;
}

bool Field::PackText(QLatin1StringView text, qint64* packed) {
    QDate date;
    QTime time;
    if (ParseIsoParts(text, &date, &time)) {
        *packed = date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
        return true;
    }
    // Latin-1 text that is not ISO-shaped is widened and read by the QString overload, which
    // retries the fast path and then the formats.
    return PackText(QString(text), packed);
}

QDateTime Field::ParseDateTime(QStringView text) {
    // Trimming first lets padded text reach the fast path.
    text = text.trimmed();
    QDate date;
    QTime time;
    if (ParseIsoParts(text, &date, &time)) return QDateTime(date, time);
    QDateTime dt;
    // The formats are tried in order and the first valid one wins; each must match the whole text,
    // and M, d, H, m and s accept one or two digits.
    for (const auto* format : {u"yyyy/M/d H:m:s", u"yyyy/M/d", u"yyyy-M-d H:m:s", u"yyyy-M-d",
                               u"yyyy-M-d H:m"}) {
        dt = QDateTime::fromString(text.toString(), QString::fromUtf16(format));
        if (dt.isValid()) return dt;
    }
    return {};
}

void Field::SetLookup(const Field& keyField, Resolver resolve) {
    // A lookup field becomes read-only, so editors bound after this call are made read-only
    // through ReadOnly in Bind.
    m_lookupKey = keyField.Index();
    m_resolve = std::move(resolve);
    m_readOnly = true;
}
