#pragma once

#include <QStringList>

class QLineEdit;

// The problems an editor found on OK, said in one message box, one to a line.
void ShowProblems(const QStringList& problems);
// A word between two ASCII double quotation marks, as the problems name their inputs.
QString Quoted(const QString& word);
// "<word in quotation marks> 不能为空".
QString EmptyProblem(const QString& word);
// An input whose background shows whether it can be typed into: white, or the button face.
void SetInputEnabled(QLineEdit* input, bool enabled);
