// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Qt's factory of the message pane's accessible interface (what screen readers see of
// TMessagePane), which each pane installs.
QAccessibleInterface *MessagePaneAccessible(const QString &key, QObject *object);
