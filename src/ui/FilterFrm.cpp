/*
 * Builds a filter expression one condition at a time. The user picks a visible field, an operator
 * and a value, and "生成" appends the condition together with a readable form of it. Each line can
 * then take a bracket and an and/or link to the next line. Five parallel lists are kept row by
 * row: conditions, displays, brackets, relations and relation displays. SumExpresses turns them
 * into the composed lines and the list widget. GetFilterStr joins the composed lines. A field must
 * be chosen (FieldChosen) before AddCondition can build anything.
 */
#include "FilterFrm.h"

#include "platform/dataset/DataSet.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Parallel to OperatorCodes: name i belongs to code i. FieldChosen relies on this when it keeps
// only the first six of both lists for numbers and dates.
const QStringList& OperatorNames() {
    static const QStringList names = QStringLiteral(
        "等于,不等于,大于,小于,大于等于,小于等于,包含,不包含,以...开头,不以...开头,以...结尾,不以...结尾")
                                         .split(u',');
    return names;
}

// The "x%" forms are not filter syntax themselves; AddCondition turns them into like patterns with
// the wildcard at the stated end.
const QStringList& OperatorCodes() {
    static const QStringList codes{
        QStringLiteral("="),       QStringLiteral("<>"),          QStringLiteral(">"),
        QStringLiteral("<"),       QStringLiteral(">="),          QStringLiteral("<="),
        QStringLiteral("like"),    QStringLiteral("not like"),    QStringLiteral("like x%"),
        QStringLiteral("not like x%"), QStringLiteral("like %x"), QStringLiteral("not like %x")};
    return codes;
}

// Radio positions of "括号" and "与下一条指令的关系".
const QStringList kBrackets{QStringLiteral("("), QStringLiteral(")"), QString()};
// Index i matches radio id i in the bracket and relation groups. The empty third entry means no
// bracket or no relation.
const QStringList kRelations{QStringLiteral(" and"), QStringLiteral(" or"), QString()};
const QStringList kRelationDisplays{QStringLiteral(" 并且"), QStringLiteral(" 或者"), QString()};

// A name the filter syntax reads as a field only between brackets (blanks, reserved words).
QString FilterName(const QString& name) {
    // Example: "Name" stays bare. "unit price", "2nd" and "And" are wrapped as "[unit price]",
    // "[2nd]" and "[And]", since reserved words are matched case-insensitively.
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    static const QStringList reserved{QStringLiteral("and"),  QStringLiteral("or"),
                                      QStringLiteral("not"),  QStringLiteral("like"),
                                      QStringLiteral("is"),   QStringLiteral("null"),
                                      QStringLiteral("true"), QStringLiteral("false")};
    if (plain.match(name).hasMatch() && !reserved.contains(name, Qt::CaseInsensitive)) return name;
    return u'[' + name + u']';
}

// A date field holds a day or a moment of one: a condition on a day takes in the whole day.
QString DayCondition(const QString& name, const QString& op, const QDate& day) {
    const auto literal = [](const QDate& date) -> QString {
        return u'\'' + date.toString(u"yyyy-MM-dd") + u'\'';
    };
    const QString from = literal(day);
    const QString next = literal(day.addDays(1));
    if (op == u"=") return u'(' + name + u" >= " + from + u" and " + name + u" < " + next + u')';
    if (op == u"<>") return u'(' + name + u" < " + from + u" or " + name + u" >= " + next + u')';
    if (op == u"<=") return name + u" < " + next;
    if (op == u">") return name + u" >= " + next;
    return name + u' ' + op + u' ' + from;
}

QString Quoted(QString text) {
    // Example: it's becomes it''s, so the apostrophe does not end the quoted literal.
    return text.replace(u'\'', QStringLiteral("''"));
}

// The field's false and true texts, from its display values "true text;false text".
QStringList BooleanTexts(const Field& field) {
    // Example: "Yes;No" gives {"No","Yes"}, so index 0 is false and index 1 is true. These indexes
    // become the radio ids that ValueText returns. With fewer than two parts, False/True are used.
    const QStringList parts = field.DisplayFormat().split(u';');
    if (parts.size() >= 2) return {parts[1], parts[0]};
    return {QStringLiteral("False"), QStringLiteral("True")};
}

// The three lists must be the same length. Example: item "a = 1" with bracket "(" and relation "
// and" gives "(a = 1 and". With ")" the bracket goes before the relation: "a = 1) and".
QStringList Composed(const QStringList& items, const QStringList& brackets,
                     const QStringList& relations) {
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (brackets[i] == u"(") lines.append(u'(' + items[i] + relations[i]);
        else if (brackets[i] == u")") lines.append(items[i] + u')' + relations[i]);
        else lines.append(items[i] + relations[i]);
    }
    return lines;
}

// A looked-up value (a department's name, …) is chosen from those the rows show, in Chinese
// order; the box stays editable for the "包含"-style operators.
QComboBox* LookupValues(const DataSet& data, const Field& field, QWidget* parent) {
    // Collects distinct non-empty texts over all rows, then sorts them with the Chinese collator.
    QStringList values;
    QSet<QString> seen;
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QString text = data.ValueAt(row, field.Index()).toString();
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::sort(values.begin(), values.end(), collator);
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(values);
    return box;
}

// Each button's id equals its position, and buttons fill the grid row by row, columns per row.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& texts, int columns) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QGridLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i], box);
        group->addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
    return group;
}

} // namespace

TFilterFrm::TFilterFrm(QWidget* parent)
    : TADlgFrm(parent), m_fieldBox(new QComboBox(Body())), m_operatorBox(new QComboBox(Body())),
      m_valueBox(new QGroupBox(QStringLiteral("值"), Body())), m_lines(new QListWidget(Body())),
      m_status(new QLabel(this)), m_build(new QPushButton(QStringLiteral("生成"), Body())),
      m_clear(new QPushButton(QStringLiteral("清除"), Body())) {
    setWindowTitle(QStringLiteral("过滤/筛选"));
    m_fieldBox->setEditable(false);
    m_operatorBox->setEditable(false);
    m_fieldBox->setMinimumWidth(140);
    // The value control goes above a stretch that only the memo, which fills the box, cancels.
    auto* valueLayout = new QVBoxLayout(m_valueBox);
    valueLayout->addStretch(1);
    m_valueBox->setMinimumHeight(90);

    auto* bracketBox = new QGroupBox(QStringLiteral("括号"), Body());
    m_brackets = RadioGroup(bracketBox,
                            {QStringLiteral("左括号"), QStringLiteral("右括号"), QStringLiteral("无括号")}, 3);
    auto* relationBox = new QGroupBox(QStringLiteral("与下一条指令的关系"), Body());
    m_relations = RadioGroup(relationBox,
                             {QStringLiteral("并且"), QStringLiteral("或者"), QStringLiteral("无关系")}, 3);

    auto* condition = new QGridLayout;
    condition->addWidget(new QLabel(QStringLiteral("对象"), Body()), 0, 0);
    condition->addWidget(m_fieldBox, 1, 0);
    condition->addWidget(new QLabel(QStringLiteral("运算符"), Body()), 0, 1);
    condition->addWidget(m_operatorBox, 1, 1);
    condition->addWidget(m_valueBox, 2, 0, 1, 2);
    auto* buildRow = new QHBoxLayout;
    buildRow->addStretch(1);
    buildRow->addWidget(m_build);
    condition->addLayout(buildRow, 3, 0, 1, 2);

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(QStringLiteral("指令列表"), Body()));
    listSide->addWidget(m_lines, 1);
    listSide->addWidget(bracketBox);
    listSide->addWidget(relationBox);
    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    clearRow->addWidget(m_clear);
    listSide->addLayout(clearRow);

    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(condition, 1);
    layout->addLayout(listSide, 1);

    // The status strip sits at the very bottom, below the buttons.
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(m_status);
    resize(620, 380);

    // Refilling the field combo fires this signal, so the value control and operators always
    // follow the current field.
    connect(m_fieldBox, &QComboBox::currentIndexChanged, this, &TFilterFrm::FieldChosen);
    connect(m_build, &QPushButton::clicked, this, &TFilterFrm::AddCondition);
    connect(m_clear, &QPushButton::clicked, this, &TFilterFrm::RemoveCondition);
    connect(m_lines, &QListWidget::currentRowChanged, this, &TFilterFrm::LineSelected);
    connect(m_brackets, &QButtonGroup::idClicked, this, &TFilterFrm::BracketChosen);
    connect(m_relations, &QButtonGroup::idClicked, this, &TFilterFrm::RelationChosen);
}

// Each combo item keeps the field's index in the data set, because skipping hidden fields makes
// combo positions differ from field indexes. clear() and the first addItem fire FieldChosen with
// -1 and then 0.
void TFilterFrm::InitFrm(DataSet& data) {
    m_data = &data;
    m_fieldBox->clear();
    // Only the fields a grid may show: filtering on a hidden value would tell it.
    for (int i = 0; i < data.FieldCount(); ++i)
        if (data.Fields(i).Visible()) m_fieldBox->addItem(data.Fields(i).DisplayLabel(), i);
}

void TFilterFrm::FieldChosen(int index) {
    // The old control goes first; the boolean group is its child, so that pointer is reset as
    // well.
    delete m_valueControl;
    m_valueChoice = nullptr;
    if (!m_data || index < 0) return;
    const Field& field = m_data->Fields(m_fieldBox->itemData(index).toInt());
    QStringList names = OperatorNames();
    QStringList codes = OperatorCodes();
    QWidget* control = nullptr;
    switch (field.Kind()) {
    case FieldKind::String:
        if (field.IsLookup()) control = LookupValues(*m_data, field, m_valueBox);
        else control = new QLineEdit(m_valueBox);
        break;
    case FieldKind::Integer:
    case FieldKind::Float:
        control = new QLineEdit(m_valueBox);
        // Numbers get only the six comparison operators, without the like forms.
        names = names.mid(0, 6);
        codes = codes.mid(0, 6);
        break;
    case FieldKind::Boolean: {
        control = new QWidget(m_valueBox);
        auto* layout = new QGridLayout(control);
        layout->setContentsMargins(0, 0, 0, 0);
        m_valueChoice = new QButtonGroup(control);
        const QStringList texts = BooleanTexts(field);
        for (int i = 0; i < 2; ++i) {
            auto* button = new QRadioButton(texts[i], control);
            m_valueChoice->addButton(button, i);
            layout->addWidget(button, 0, i);
        }
        names = {QStringLiteral("等于"), QStringLiteral("不等于")};
        codes = {QStringLiteral("="), QStringLiteral("<>")};
        break;
    }
    case FieldKind::DateTime: {
        auto* date = new QDateEdit(QDate::currentDate(), m_valueBox);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        control = date;
        names = names.mid(0, 6);
        codes = codes.mid(0, 6);
        break;
    }
    case FieldKind::Memo: {
        auto* memo = new QPlainTextEdit(m_valueBox);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        control = memo;
        break;
    }
    // A blob gets no value control, so AddCondition does nothing for it.
    case FieldKind::Blob:
        return;
    }
    m_valueControl = control;
    auto* valueLayout = static_cast<QVBoxLayout*>(m_valueBox->layout());
    const bool fills = field.Kind() == FieldKind::Memo;
    // The new control goes above the stretch. A memo takes the stretch itself and the spacer's
    // stretch drops to 0, so only the memo fills the box.
    valueLayout->insertWidget(0, control, fills ? 1 : 0);
    valueLayout->setStretch(1, fills ? 0 : 1);
    // m_operatorCodes follows the operator combo's items, which AddCondition depends on.
    m_operatorCodes = codes;
    m_operatorBox->clear();
    m_operatorBox->addItems(names);
    m_operatorBox->setCurrentIndex(0);
}

QString TFilterFrm::ValueText() const {
    // Each control kind gives its own text. A date comes back already quoted, and a boolean gives
    // its checked id: 0, 1, or -1 when neither is checked.
    if (auto* edit = qobject_cast<QLineEdit*>(m_valueControl.data())) return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_valueControl.data())) return memo->toPlainText();
    if (auto* box = qobject_cast<QComboBox*>(m_valueControl.data())) return box->currentText();
    if (auto* date = qobject_cast<QDateEdit*>(m_valueControl.data()))
        return u'\'' + date->date().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    if (m_valueChoice) return QString::number(m_valueChoice->checkedId());
    return {};
}

// For booleans the list shows the button's text instead of the id that ValueText returns.
QString TFilterFrm::ValueDisplay() const {
    if (m_valueChoice) {
        const QAbstractButton* chosen = m_valueChoice->checkedButton();
        return chosen ? chosen->text() : QString();
    }
    return ValueText();
}

void TFilterFrm::AddCondition() {
    if (!m_valueControl || !m_data) return;
    const int fieldIndex = m_fieldBox->currentIndex();
    const int opIndex = m_operatorBox->currentIndex();
    if (fieldIndex < 0 || opIndex < 0 || opIndex >= m_operatorCodes.size()) return;
    const Field& field = m_data->Fields(m_fieldBox->itemData(fieldIndex).toInt());
    const QString& op = m_operatorCodes[opIndex];
    const QString v = ValueText();
    // Example: integer field Qty with ">" and value 5 gives "Qty > 5". Text field Name with "like
    // x%" and value ab gives "Name like 'ab%'". Non-text values are used unquoted.
    QString condition = FilterName(field.FieldName());
    if (auto* date = qobject_cast<QDateEdit*>(m_valueControl.data())) {
        condition = DayCondition(condition, op, date->date());
    } else if (!field.IsText()) {
        condition += u' ' + op + u' ' + v;
    } else {
        // Inner quotes are doubled so that a typed apostrophe stays part of the value.
        const QString q = Quoted(v);
        if (op == u"like") condition += QStringLiteral(" like '%") + q + QStringLiteral("%'");
        else if (op == u"not like") condition += QStringLiteral(" not like '%") + q + QStringLiteral("%'");
        else if (op == u"like x%") condition += QStringLiteral(" like '") + q + QStringLiteral("%'");
        else if (op == u"not like x%") condition += QStringLiteral(" not like '") + q + QStringLiteral("%'");
        else if (op == u"like %x") condition += QStringLiteral(" like '%") + q + u'\'';
        else if (op == u"not like %x") condition += QStringLiteral(" not like '%") + q + u'\'';
        else condition += u' ' + op + QStringLiteral(" '") + q + u'\'';
    }
    const QString opName = m_operatorBox->currentText();
    const QString shown = u'"' + ValueDisplay() + u'"';
    QString display = field.DisplayLabel();
    // Operator names containing "..." get the quoted value in place of the dots. Other names
    // simply have it appended after the label.
    if (opName.contains(QStringLiteral("..."))) display += QString(opName).replace(QStringLiteral("..."), shown);
    else display += opName + shown;

    m_conditions.append(condition);
    m_displays.append(display);
    // A new line starts with no bracket and no relation.
    m_lineBrackets.append(QString());
    m_lineRelations.append(QString());
    m_relationDisplays.append(QString());
    SumExpresses();
}

void TFilterFrm::SumExpresses() {
    m_composed = Composed(m_conditions, m_lineBrackets, m_lineRelations);
    m_composedDisplays = Composed(m_displays, m_lineBrackets, m_relationDisplays);
    // Clearing and refilling the list fires currentRowChanged; m_updating keeps LineSelected from
    // reacting. Callers restore the selection afterwards.
    m_updating = true;
    m_lines->clear();
    m_lines->addItems(m_composedDisplays);
    m_updating = false;
}

void TFilterFrm::LineSelected(int row) {
    if (m_updating || row < 0 || row >= m_composed.size()) return;
    m_status->setText(m_composed[row]);
    // The stored values come only from the constant lists, so indexOf finds position 0, 1 or 2.
    m_brackets->button(int(kBrackets.indexOf(m_lineBrackets[row])))->setChecked(true);
    m_relations->button(int(kRelations.indexOf(m_lineRelations[row])))->setChecked(true);
}

// The position is the clicked radio's id. Reselecting the row after the rebuild makes LineSelected
// refresh the status strip.
void TFilterFrm::BracketChosen(int position) {
    const int row = m_lines->currentRow();
    if (row < 0 || row >= m_composed.size()) return;
    m_lineBrackets[row] = kBrackets[position];
    SumExpresses();
    m_lines->setCurrentRow(row);
}

void TFilterFrm::RelationChosen(int position) {
    const int row = m_lines->currentRow();
    if (row < 0 || row >= m_composed.size()) return;
    m_lineRelations[row] = kRelations[position];
    m_relationDisplays[row] = kRelationDisplays[position];
    SumExpresses();
    m_lines->setCurrentRow(row);
}

void TFilterFrm::RemoveCondition() {
    const int row = m_lines->currentRow();
    if (row < 0 || row >= m_composed.size()) return;
    // The row is removed from all five parallel lists so they stay aligned.
    for (QStringList* list :
         {&m_conditions, &m_displays, &m_lineBrackets, &m_lineRelations, &m_relationDisplays})
        list->removeAt(row);
    m_status->clear();
    SumExpresses();
    if (m_lines->count() > 0) m_lines->setCurrentRow(0);
}

// Each line is prefixed with a space, and the result is empty when there are no lines. Example:
// "(a = 1 or" and "b = 2)" give " (a = 1 or b = 2)".
QString TFilterFrm::GetFilterStr() const {
    QString filter;
    for (const QString& line : m_composed) filter += u' ' + line;
    return filter;
}
