Zandrel II tips of the day
A double click on a phone's alias on the *!root!* page of the tree opens that phone.
||
"Read all data..." in the Phone menu reads the whole phone in one run; press _!Esc!_ to stop it.
||
Every phone keeps a copy of its data in a cache folder named by its IMEI, so you can look at a phone's
contacts while it is not connected.
||
Phone access _!Lock!_ hides a phone's data until its password is typed again. The program keeps only a
digest of the password.
||
In the phonebook grid, type the first letters of a name to jump to that contact.
||
Deleted contacts stay #!restorable!# until the next write to the phone.
||
Press *!F1!* to open the help; the Help button of a window opens it at that window's topic.
