#pragma once

#include "Printing.h"
#include "aFrm.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class DataSet;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TjtDBGrid;

// Lines a bill shows under its parts and changes with 添加/更改/删除 beside them, kept by a
// library the bill's own does not see: the part usage of the maintenance bills lives with the
// spare parts. The commands run with the bill as the owner of their dialogs.
class TBillLines {
public:
    virtual ~TBillLines() = default;
    virtual DataSet& Data() = 0;
    // The lines of the bill with the key; 0 empties them.
    virtual void Load(int billKey) = 0;
    virtual void Add(QWidget* owner) = 0;
    virtual void Change(QWidget* owner) = 0;
    virtual void Remove(QWidget* owner) = 0;
};

// The base of the one-record bills: a big title, the record's fields shown read-only, and
// beside them the column 新建/修改/删除/前一单/后一单/返回 that adds, changes, deletes and steps
// through the bills. A bill declares what it prints; "打印" shows once the report library
// has installed the printing entry point.
class TBillFrm : public TaFrm {
    Q_OBJECT
public:
    // Shows the bill with that key; false when there is none.
    bool OpenKey(int key);

    QLabel* TitleLabel() const { return m_title; }
    QLabel* NumberLabel() const { return m_number; }
    QLineEdit* Shown(const QString& fieldName) const { return m_shown.value(fieldName); }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* PriorButton() const { return m_prior; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* PrintButton() const { return m_print; }
    QPushButton* CloseButton() const { return m_close; }
    TjtDBGrid* Lines() const { return m_lines; }
    const TPrintDeclaration& Printing() const { return m_printing; }
    QPushButton* LineAddButton() const { return m_lineAdd; }
    QPushButton* LineChangeButton() const { return m_lineChange; }
    QPushButton* LineRemoveButton() const { return m_lineRemove; }

    // Bills and their lines meet by the name of the column that ties a line to its bill
    // ("RepairId", "CarecordId"): the library keeping each installs it at start-up.
    using LinesMaker = std::function<std::unique_ptr<TBillLines>(const QString& billColumn)>;
    using Opener = std::function<void(int key, QWidget* parent)>;
    static void SetLinesMaker(LinesMaker maker);
    // No lines while no maker is installed.
    static std::unique_ptr<TBillLines> MakeLines(const QString& billColumn);
    static void SetOpener(const QString& billColumn, Opener opener);
    // False when no bill of the kind is installed.
    static bool Open(const QString& billColumn, int key, QWidget* parent);

protected:
    // The caption doubles as the title; newCaption is the first button's text.
    TBillFrm(const QString& caption, const QString& newCaption, QWidget* parent = nullptr);

    // A caption and the field whose text it shows; a null caption takes the given one.
    struct ShownField {
        const char* caption;
        const char* field;
    };
    // The fields shown two to a row in a grid of their own; returns the grid's next row.
    int AddShownFields(QGridLayout* grid, const QList<ShownField>& fields,
                       const QString& nullCaption = QString());
    // A read-only memo spanning the grid's value columns under the caption.
    QPlainTextEdit* AddMemo(QGridLayout* grid, int row, const QString& caption);
    // Lays out the title, the parts top to bottom (the last one stretches), and the column.
    void SetParts(const QList<QWidget*>& parts);
    // A grid of the bill's lines under the parts.
    void SetLines(DataSet& lines, int layoutId);
    // Lines with their caption above them and 添加/更改/删除 beside them; they follow the bill shown.
    void SetLines(TBillLines& lines, int layoutId, const QString& caption);
    void SetPrinting(int group, QList<DataSet*> dataSets);

    // The record's set; its current row is the bill.
    virtual DataSet& Bill() = 0;
    virtual bool LoadKey(int key) = 0;
    virtual int CurrentKey() const = 0;
    virtual int PriorKey() = 0;
    virtual int NextKey() = 0;
    virtual void NewClick() = 0;
    virtual void EditClick() = 0;
    // True when the bill was deleted: the window then closes.
    virtual bool DeleteClick() = 0;
    // Shows what the shown fields do not: memos, lines.
    virtual void ShowRest(bool shown) { Q_UNUSED(shown); }

    // Fills every shown field from the current row, or empties them.
    void ShowCurrent();

private:
    void StepTo(int key);
    void RunLineCommand(void (TBillLines::*command)(QWidget*));
    void EnableLineCommands();
    QWidget* LinesPart();

    QString m_caption;
    QLabel* m_title;
    QLabel* m_number;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_print;
    QPushButton* m_close;
    TjtDBGrid* m_lines = nullptr;
    TBillLines* m_billLines = nullptr;
    QLabel* m_linesCaption = nullptr;
    QPushButton* m_lineAdd = nullptr;
    QPushButton* m_lineChange = nullptr;
    QPushButton* m_lineRemove = nullptr;
    QHash<QString, QLineEdit*> m_shown;
    TPrintDeclaration m_printing;
};
