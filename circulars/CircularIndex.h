#pragma once
#include <QString>

// The statement that creates the circular table.
inline const QString kCreateCircularTable = QStringLiteral(
    "Create Table if not exists FM_circ(id double ,Cirname varchar (200) NOT NULL,FrmPath varchar (255) NOT NULL,"
    "CirDate varchar (255) NOT NULL,DocType varchar(1) NOT NULL)");

// Loads the circular and notification index files into FM_circ when the counts differ.
void LoadCircularIndexes();
