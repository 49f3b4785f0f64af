#pragma once
class QWidget;

// Both grid controls over a few hundred clients, with merged heading rows.
QWidget* MakeGridsPage();
