/*
 * Lets a find box take a scanned machine code as a jump to that machine. TScanKeys is an event
 * filter on a line edit that hands the trimmed text to a callback on a plain Enter. The free
 * functions look a code up among the machines the operator may see or among an open row set. They
 * also compare codes without regard to case and build the messages for unknown or unlisted codes.
 */
#include "AssetScan.h"

#include "AssetRestriction.h"
#include "data/Database.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

class TScanKeys : public QObject {
public:
    TScanKeys(QLineEdit* box, std::function<bool(const QString&)> onEnter)
        : QObject(box), m_box(box), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses on the watched box are examined; every other event passes through
        // untouched.
        if (watched != m_box || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Keypad Enter carries KeypadModifier, which is masked out. Shift+Enter, Ctrl+Enter and
        // the like go on to the box.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        const QString code = m_box->text().trimmed();
        // Blank text never reaches the callback. A true return swallows the key; false lets the
        // box handle it.
        return !code.isEmpty() && m_onEnter(code);
    }

private:
    QLineEdit* m_box;
    std::function<bool(const QString&)> m_onEnter;
};

} // namespace

int VisibleAssetByCode(const QString& code) {
    try {
        const QString sql = QStringLiteral("select Id from equipments where upper(Code)=upper(:Code)");
        // upper() on both sides lets 'ab-01' find 'AB-01'. The clause on Id keeps machines the
        // operator may not see out of the answer.
        QSqlQuery query =
            DB.OpenQuery(sql + VisibleAssetsClause("Id"), {DBParam(QStringLiteral("Code"), code)});
        // Only the first row is used; no row gives 0.
        return query.next() ? query.value(0).toInt() : 0;
    } catch (const Exception&) {
        // A refused restriction has been shown where the list opened; the code counts as unknown.
        return 0;
    }
}

bool LocateAssetCode(DataSet& rows, const QString& code) {
    // An inactive set answers false without searching.
    return rows.Active() && rows.Locate(QStringLiteral("Code"), code, loCaseInsensitive);
}

bool SameAssetCode(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString UnknownCodeMessage(const QString& code) {
    return QStringLiteral("未找到设备编号 ") + code;
}

QString UnlistedCodeMessage(const QString& code) {
    return QStringLiteral("设备编号 ") + code + QStringLiteral(" 不在当前列表中");
}

QObject* ScanKeys(QLineEdit* box, std::function<bool(const QString&)> onEnter) {
    auto* keys = new TScanKeys(box, std::move(onEnter));
    box->installEventFilter(keys);
    return keys;
}
