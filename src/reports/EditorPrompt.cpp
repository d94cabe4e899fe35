/*
 * Small helpers shared by the editor dialogs. They gather input problems into one message, quote
 * the name of an input, and make a line edit's background show whether it accepts typing.
 */
#include "EditorPrompt.h"

#include "data/jtLib.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

void ShowProblems(const QStringList& problems) {
    // For {EmptyProblem("标题")} the text is this heading, a tab, then "\r" before each problem, and
    // a final "." after the last.
    QString text = QStringLiteral("请按以下提示完成各项内容:\t\r");
    for (const QString& problem : problems)
        text += QStringLiteral("\r") + problem;
    ShowMessage(text + QStringLiteral("."), QMessageBox::Information, QMessageBox::Ok);
}

QString Quoted(const QString& word) {
    return QStringLiteral("\"%1\"").arg(word);
}

QString EmptyProblem(const QString& word) {
    return Quoted(word) + QStringLiteral(" 不能为空");
}

void SetInputEnabled(QLineEdit* input, bool enabled) {
    input->setEnabled(enabled);
    QPalette palette = input->palette();
    // White when the input can be typed into; otherwise the application's button colour.
    const QColor colour = enabled ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    palette.setColor(QPalette::Base, colour);
    // The Disabled group is set too, because a disabled widget is painted with that group and
    // would otherwise keep the style's own colour.
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    input->setPalette(palette);
}
