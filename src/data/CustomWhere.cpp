#include "CustomWhere.h"

#include "platform/Format.h"

#include <QRegularExpression>

namespace {

// An exact text comparison ("Status = '%s'", "a.Fixman<>'%s'") compares without regard to
// case, as the engines the system was made for do. "collate nocase" says so to SQLite, which
// then uses an index made with that collation, and to the in-memory filter; the PostgreSQL
// engine turns it into lower() on both sides, which meets an index on lower(column).
QString WithoutCase(const char* format) {
    static const QRegularExpression exact(QStringLiteral("(?:<>|!=|(?<![<>!])=)\\s*'%s'"));
    QString text = QString::fromUtf8(format);
    qsizetype from = 0;
    for (auto match = exact.match(text); match.hasMatch(); match = exact.match(text, from)) {
        text.insert(match.capturedEnd(), QStringLiteral(" collate nocase"));
        from = match.capturedEnd();
    }
    return text;
}

} // namespace

void TCustomWhere::CreateConditionRow() {
    CreateDataSet();
    DataSet().Append();
}

Field* TCustomWhere::AddText(const char* name, int size, const QString& label) {
    return AddFieldDef(FieldKind::String, QString::fromLatin1(name), size, true, label);
}

Field* TCustomWhere::AddValue(FieldKind kind, const char* name, const QString& label) {
    return AddFieldDef(kind, QString::fromLatin1(name), 0, true, label);
}

void TCustomWhere::Clear() {
    DataSet().Cancel();
    DataSet().Append();
}

void TCustomWhere::CommitEdits() {
    if (DataSet().Editing()) DataSet().UpdateRecord();
}

QString EscapeQuotes(const QString& text) {
    QString escaped = text;
    return escaped.replace(u'\'', QStringLiteral("''"));
}

void TConditionText::AddText(const char* format, const Field& field) {
    const QString text = field.AsString();
    if (text.isEmpty()) return;
    QVariantList args{m_text};
    const QString escaped = EscapeQuotes(text);
    for (int i = 0; i < 16; ++i) args.append(escaped);
    m_text = Format(WithoutCase(format), args);
}

void TConditionText::AddInteger(const char* format, const Field& field) {
    if (!field.IsNull()) m_text = Format(QString::fromUtf8(format), {m_text, field.AsInteger()});
}

void TConditionText::AddFloat(const char* format, const Field& field) {
    if (!field.IsNull()) m_text = Format(QString::fromUtf8(format), {m_text, field.AsFloat()});
}

void TConditionText::AddDateFrom(const char* format, const Field& field) {
    if (field.IsNull()) return;
    m_text = Format(QString::fromUtf8(format), {m_text, m_db.DateLiteral(field.AsDateTime())});
}

void TConditionText::AddDateTo(const char* format, const Field& field) {
    if (field.IsNull()) return;
    const QDate next = field.AsDateTime().date().addDays(1);
    m_text = Format(QString::fromUtf8(format), {m_text, m_db.DateLiteral(next)});
}

void TConditionText::AddDateAt(const char* format, const Field& field) {
    if (field.IsNull()) return;
    static const QRegularExpression dayEnd(QStringLiteral("(<=|(?<![<>!])>(?!=))(?=\\s*%s)"));
    QString text = QString::fromUtf8(format);
    QDate day = field.AsDateTime().date();
    // "<= day" becomes "< next day" and "> day" ">= next day": a time of that day is that day.
    if (const auto bound = dayEnd.match(text); bound.hasMatch()) {
        const bool upper = bound.captured(1) == u"<=";
        text.replace(bound.capturedStart(), bound.capturedLength(),
                     upper ? QStringLiteral("<") : QStringLiteral(">="));
        day = day.addDays(1);
    }
    m_text = Format(text, {m_text, m_db.DateLiteral(day)});
}

void TConditionText::Add(const char* format) {
    m_text = Format(QString::fromUtf8(format), {m_text});
}

QString TConditionText::Where() const {
    QString where = m_text;
    const qsizetype at = where.indexOf(QStringLiteral(" and "));
    if (at >= 0) where.replace(at, 5, QStringLiteral(" where "));
    return where;
}
