<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>TMainForm</name>
    <message>
        <source>Zandrel II ended unexpectedly the last time it ran: %1</source>
        <translation>Zandrel II wurde beim letzten Lauf unerwartet beendet: %1</translation>
    </message>
    <message>
        <source>Phone explorer (tm)</source>
        <translation>Telefon-Explorer (tm)</translation>
    </message>
    <message>
        <source>No active section selected.</source>
        <translation>Kein Bereich ausgewählt.</translation>
    </message>
    <message>
        <source>Kestar Software on the web</source>
        <translation>Kestar Software im Web</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Verbindungsstatus</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>My smartphones</source>
        <translation>Meine Smartphones</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Paths </source>
        <translation>Pfade </translation>
    </message>
    <message>
        <source>Add folder ...</source>
        <translation>Ordner hinzufügen ...</translation>
    </message>
    <message>
        <source>To quick list</source>
        <translation>In Schnellliste</translation>
    </message>
    <message>
        <source>From quick list</source>
        <translation>Aus Schnellliste</translation>
    </message>
    <message>
        <source>Make &quot;Work directory&quot;</source>
        <translation>Zum &quot;Arbeitsordner&quot; machen</translation>
    </message>
    <message>
        <source>Remove ...</source>
        <translation>Entfernen ...</translation>
    </message>
    <message>
        <source>Phone access</source>
        <translation>Telefonzugang</translation>
    </message>
    <message>
        <source>Set password...</source>
        <translation>Kennwort festlegen...</translation>
    </message>
    <message>
        <source>Change password...</source>
        <translation>Kennwort ändern...</translation>
    </message>
    <message>
        <source>Remove password...</source>
        <translation>Kennwort entfernen...</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Read all data...</source>
        <translation>Alle Daten lesen...</translation>
    </message>
    <message>
        <source>Check phone data with Antivirus...</source>
        <translation>Telefondaten mit Virenschutz prüfen...</translation>
    </message>
    <message>
        <source>&amp;Backup all data...</source>
        <translation>Alle Daten &amp;sichern...</translation>
    </message>
    <message>
        <source>&amp;Restore all data...</source>
        <translation>Alle Daten &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Remove phone...</source>
        <translation>Telefon entfernen...</translation>
    </message>
    <message>
        <source>Copy to folder</source>
        <translation>In Ordner kopieren</translation>
    </message>
    <message>
        <source>Load phone ...</source>
        <translation>Telefon laden ...</translation>
    </message>
    <message>
        <source>Save phone ...</source>
        <translation>Telefon speichern ...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Phonebook</source>
        <translation>&amp;Telefonbuch</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Write to phone</source>
        <translation>Auf Telefon schreiben</translation>
    </message>
    <message>
        <source>&amp;Add contact</source>
        <translation>Kontakt &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete selected contacts</source>
        <translation>Ausgewählte Kontakte &amp;löschen</translation>
    </message>
    <message>
        <source>Delete all contacts</source>
        <translation>Alle Kontakte löschen</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>Aus Datei &amp;laden...</translation>
    </message>
    <message>
        <source>&amp;Save to file...</source>
        <translation>In Datei &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>&amp;CSV file</source>
        <translation>&amp;CSV-Datei</translation>
    </message>
    <message>
        <source>vCard file(s)...</source>
        <translation>vCard-Datei(en)...</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <source>Add Event</source>
        <translation>Termin hinzufügen</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>All Day Event</source>
        <translation>Ganztägiges Ereignis</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Delete selected Events</source>
        <translation>Ausgewählte Termine löschen</translation>
    </message>
    <message>
        <source>Delete all Events</source>
        <translation>Alle Termine löschen</translation>
    </message>
    <message>
        <source>Find ...</source>
        <translation>Suchen ...</translation>
    </message>
    <message>
        <source>Load from file ...</source>
        <translation>Aus Datei laden ...</translation>
    </message>
    <message>
        <source>Save to file ...</source>
        <translation>In Datei speichern ...</translation>
    </message>
    <message>
        <source>&amp;SMS</source>
        <translation>&amp;SMS</translation>
    </message>
    <message>
        <source>Send SMS...</source>
        <translation>SMS senden...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Schriftart...</translation>
    </message>
    <message>
        <source>Check for update...</source>
        <translation>Nach Aktualisierung suchen...</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Download additional languages...</source>
        <translation>Weitere Sprachen herunterladen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Kestar Software on the web</source>
        <translation>&amp;Kestar Software im Web</translation>
    </message>
    <message>
        <source>On-line support forum</source>
        <translation>Online-Supportforum</translation>
    </message>
    <message>
        <source>Contact support...</source>
        <translation>Support kontaktieren...</translation>
    </message>
    <message>
        <source>Tip of the day ...</source>
        <translation>Tipp des Tages ...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About Zandrel II</source>
        <translation>Über Zandrel II</translation>
    </message>
    <message>
        <source>for Symbian OS smartphones</source>
        <translation>für Symbian-OS-Smartphones</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>SW:</source>
        <translation>SW:</translation>
    </message>
    <message>
        <source>Phones:</source>
        <translation>Telefone:</translation>
    </message>
    <message>
        <source>Connected:</source>
        <translation>Verbunden:</translation>
    </message>
    <message>
        <source>There were unsaved changes. Do you want to quit the program without saving?</source>
        <translation>Es gibt ungespeicherte Änderungen. Möchten Sie das Programm ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>Saving all the program data. Please wait...</source>
        <translation>Alle Programmdaten werden gespeichert. Bitte warten...</translation>
    </message>
    <message>
        <source>Switching language to:</source>
        <translation>Sprache wechseln zu:</translation>
    </message>
    <message>
        <source>Some phone data could not be saved.</source>
        <translation>Einige Telefondaten konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>SIM-Karte</translation>
    </message>
    <message>
        <source>Reading phonebook (%s)...</source>
        <translation>Telefonbuch wird gelesen (%s)...</translation>
    </message>
    <message>
        <source>Writing phonebook (%s)...</source>
        <translation>Telefonbuch wird geschrieben (%s)...</translation>
    </message>
    <message>
        <source>Deleting from phonebook (%s)...</source>
        <translation>Aus dem Telefonbuch wird gelöscht (%s)...</translation>
    </message>
    <message>
        <source>Deleting entry %d of %d</source>
        <translation>Eintrag %d von %d wird gelöscht</translation>
    </message>
    <message>
        <source>Processing entry %d of %d. Added: %d</source>
        <translation>Eintrag %d von %d wird verarbeitet. Hinzugefügt: %d</translation>
    </message>
    <message>
        <source>Error reading phonebook entry #%d</source>
        <translation>Fehler beim Lesen des Telefonbucheintrags Nr. %d</translation>
    </message>
    <message>
        <source>Error writing phonebook entry #%d</source>
        <translation>Fehler beim Schreiben des Telefonbucheintrags Nr. %d</translation>
    </message>
    <message>
        <source>Error deleting from phonebook (entry %d)</source>
        <translation>Fehler beim Löschen aus dem Telefonbuch (Eintrag %d)</translation>
    </message>
    <message>
        <source>The connection to the phone was lost. The changes that were not written are kept for the next write.</source>
        <translation>Die Verbindung zum Telefon wurde unterbrochen. Die nicht geschriebenen Änderungen bleiben für das nächste Schreiben erhalten.</translation>
    </message>
    <message>
        <source>Error reading phonebook: </source>
        <translation>Fehler beim Lesen des Telefonbuchs: </translation>
    </message>
    <message>
        <source>Phone memory</source>
        <translation>Telefonspeicher</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Process was interrupted by user</source>
        <translation>Der Vorgang wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Reading calendar events.</source>
        <translation>Kalendereinträge werden gelesen.</translation>
    </message>
    <message>
        <source>Writing calendar events.</source>
        <translation>Kalendereinträge werden geschrieben.</translation>
    </message>
    <message>
        <source>Deleting calendar events.</source>
        <translation>Kalendereinträge werden gelöscht.</translation>
    </message>
    <message>
        <source>Processing: %d   Added: %d   Total: %d</source>
        <translation>Verarbeitet: %d   Hinzugefügt: %d   Gesamt: %d</translation>
    </message>
    <message>
        <source>Error reading Calendar entry #%d</source>
        <translation>Fehler beim Lesen des Kalendereintrags Nr. %d</translation>
    </message>
    <message>
        <source>Error writing Calendar entry #%d</source>
        <translation>Fehler beim Schreiben des Kalendereintrags Nr. %d</translation>
    </message>
    <message>
        <source>Error deleting from Calendar (entry %d)</source>
        <translation>Fehler beim Löschen aus dem Kalender (Eintrag %d)</translation>
    </message>
    <message>
        <source>Error accessing entry</source>
        <translation>Fehler beim Zugriff auf den Eintrag</translation>
    </message>
    <message>
        <source>Can't read calendar memory parameters</source>
        <translation>Die Speicherparameter des Kalenders können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't read calendar now</source>
        <translation>Der Kalender kann jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't write calendar now</source>
        <translation>Der Kalender kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can't delete calendar now</source>
        <translation>Der Kalender kann jetzt nicht gelöscht werden</translation>
    </message>
    <message>
        <source>No memory available</source>
        <translation>Kein Speicher verfügbar</translation>
    </message>
    <message>
        <source>Reading to-do list (%s)...</source>
        <translation>Aufgabenliste wird gelesen (%s)...</translation>
    </message>
    <message>
        <source>Writing to-do list (%s)...</source>
        <translation>Aufgabenliste wird geschrieben (%s)...</translation>
    </message>
    <message>
        <source>Deleting from to-do list (%s)...</source>
        <translation>Aus der Aufgabenliste wird gelöscht (%s)...</translation>
    </message>
    <message>
        <source>Error reading to-do entry #%d</source>
        <translation>Fehler beim Lesen der Aufgabe Nr. %d</translation>
    </message>
    <message>
        <source>Error writing to-do entry #%d</source>
        <translation>Fehler beim Schreiben der Aufgabe Nr. %d</translation>
    </message>
    <message>
        <source>Error deleting from to-do list (entry %d)</source>
        <translation>Fehler beim Löschen aus der Aufgabenliste (Eintrag %d)</translation>
    </message>
    <message>
        <source>Can't read to-do list memory parameters</source>
        <translation>Die Speicherparameter der Aufgabenliste können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't read to-do list now</source>
        <translation>Die Aufgabenliste kann jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't write to-do list now</source>
        <translation>Die Aufgabenliste kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can't delete from to-do list now</source>
        <translation>Aus der Aufgabenliste kann jetzt nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Error reading Calendar: </source>
        <translation>Fehler beim Lesen des Kalenders: </translation>
    </message>
    <message>
        <source>Error reading to-do list: </source>
        <translation>Fehler beim Lesen der Aufgabenliste: </translation>
    </message>
    <message>
        <source>Reading &quot;%s&quot; messages information... (%d of %d)</source>
        <translation>Informationen zu den Nachrichten in „%s“ werden gelesen... (%d von %d)</translation>
    </message>
    <message>
        <source>Reading &quot;%s&quot; files information... (%d)</source>
        <translation>Informationen zu den Dateien in „%s“ werden gelesen... (%d)</translation>
    </message>
    <message>
        <source>Reading messages (%d of %d)</source>
        <translation>Nachrichten werden gelesen (%d von %d)</translation>
    </message>
    <message>
        <source>Deleting messages from Deleted Items.</source>
        <translation>Nachrichten werden aus „Gelöschte Objekte“ gelöscht.</translation>
    </message>
    <message>
        <source>Reading file &quot;%s&quot;, part %d of %d</source>
        <translation>Datei „%s“ wird gelesen, Teil %d von %d</translation>
    </message>
    <message>
        <source>Writing message &quot;%s&quot;, part %d of %d</source>
        <translation>Nachricht „%s“ wird geschrieben, Teil %d von %d</translation>
    </message>
    <message>
        <source>Deleting message &quot;%s&quot;, part %d of %d</source>
        <translation>Nachricht „%s“ wird gelöscht, Teil %d von %d</translation>
    </message>
    <message>
        <source>Error reading messages: </source>
        <translation>Fehler beim Lesen der Nachrichten: </translation>
    </message>
    <message>
        <source>The messages could not be read from the phone.</source>
        <translation>Die Nachrichten konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>Reading messages information... Wait, please.</source>
        <translation>Informationen zu den Nachrichten werden gelesen... Bitte warten.</translation>
    </message>
    <message>
        <source>Reading profiles (%s)...</source>
        <translation>Profile werden gelesen (%s)...</translation>
    </message>
    <message>
        <source>Writing profiles (%s)...</source>
        <translation>Profile werden geschrieben (%s)...</translation>
    </message>
    <message>
        <source>Deleting from profiles (%s)...</source>
        <translation>Aus den Profilen wird gelöscht (%s)...</translation>
    </message>
    <message>
        <source>Reading profile %d of %d. Read: %d</source>
        <translation>Profil %d von %d wird gelesen. Gelesen: %d</translation>
    </message>
    <message>
        <source>Writing profile %d of %d. Written: %d</source>
        <translation>Profil %d von %d wird geschrieben. Geschrieben: %d</translation>
    </message>
    <message>
        <source>Error reading Profile #%d</source>
        <translation>Fehler beim Lesen des Profils Nr. %d</translation>
    </message>
    <message>
        <source>Error writing Profile #%d</source>
        <translation>Fehler beim Schreiben des Profils Nr. %d</translation>
    </message>
    <message>
        <source>Error deleting from Profiles (entry %d)</source>
        <translation>Fehler beim Löschen aus den Profilen (Eintrag %d)</translation>
    </message>
    <message>
        <source>Can't read Profiles memory parameters</source>
        <translation>Die Speicherparameter der Profile können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't read Profiles now</source>
        <translation>Die Profile können jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't write Profiles now</source>
        <translation>Die Profile können jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can't delete from Profiles now</source>
        <translation>Aus den Profilen kann jetzt nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Error reading profiles: </source>
        <translation>Fehler beim Lesen der Profile: </translation>
    </message>
    <message>
        <source> (%1 phones)</source>
        <translation> (%1 Telefone)</translation>
    </message>
    <message>
        <source> [Work folder]</source>
        <translation> [Arbeitsordner]</translation>
    </message>
    <message>
        <source>New phone</source>
        <translation>Neues Telefon</translation>
    </message>
    <message>
        <source>You have just connected a new phone. Do you want to read all the data?</source>
        <translation>Sie haben gerade ein neues Telefon verbunden. Möchten Sie alle Daten lesen?</translation>
    </message>
    <message>
        <source>Phones connection status</source>
        <translation>Verbindungsstatus der Telefone</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Ports found</source>
        <translation>Gefundene Anschlüsse</translation>
    </message>
    <message>
        <source>Connected successfully</source>
        <translation>Erfolgreich verbunden</translation>
    </message>
    <message>
        <source>Removing the phone will erase its data from disk. Do you want to remove the current phone?</source>
        <translation>Beim Entfernen des Telefons werden seine Daten von der Festplatte gelöscht. Möchten Sie das aktuelle Telefon entfernen?</translation>
    </message>
    <message>
        <source>The phone could not be removed.</source>
        <translation>Das Telefon konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Enter short alias for this directory</source>
        <translation>Geben Sie einen kurzen Namen für diesen Ordner ein</translation>
    </message>
    <message>
        <source>Not enough free space. You can try save all phones data to another directory</source>
        <translation>Nicht genügend freier Speicherplatz. Sie können versuchen, die Daten aller Telefone in einem anderen Ordner zu speichern,</translation>
    </message>
    <message>
        <source>by clicking &quot;save to ...&quot; in context menu of phone.</source>
        <translation>indem Sie im Kontextmenü des Telefons auf „Speichern unter ...“ klicken.</translation>
    </message>
    <message>
        <source>In other ways you'll lose phone data.</source>
        <translation>Andernfalls gehen Telefondaten verloren.</translation>
    </message>
    <message>
        <source>Exit anyway?</source>
        <translation>Trotzdem beenden?</translation>
    </message>
    <message>
        <source>Do you want delete folder &quot;%1&quot;?</source>
        <translation>Möchten Sie den Ordner „%1“ löschen?</translation>
    </message>
    <message>
        <source>The phone has no IMEI and cannot be copied.</source>
        <translation>Das Telefon hat keine IMEI und kann nicht kopiert werden.</translation>
    </message>
    <message>
        <source>There exists same phone in target directory</source>
        <translation>Im Zielordner gibt es bereits dasselbe Telefon</translation>
    </message>
    <message>
        <source>Do you want overwrite it?</source>
        <translation>Möchten Sie es überschreiben?</translation>
    </message>
    <message>
        <source>The phone's data could not be saved.</source>
        <translation>Die Daten des Telefons konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The phone could not be copied to &quot;%1&quot;: %2</source>
        <translation>Das Telefon konnte nicht nach „%1“ kopiert werden: %2</translation>
    </message>
    <message>
        <source>Phone copied succesfully</source>
        <translation>Telefon erfolgreich kopiert</translation>
    </message>
    <message>
        <source>The help files are not installed.</source>
        <translation>Die Hilfedateien sind nicht installiert.</translation>
    </message>
    <message>
        <source>Phone access password</source>
        <translation>Zugangskennwort des Telefons</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ungültiges Kennwort!</translation>
    </message>
    <message>
        <source>The password could not be set: </source>
        <translation>Das Kennwort konnte nicht gesetzt werden: </translation>
    </message>
    <message>
        <source>Password is set successfully</source>
        <translation>Das Kennwort wurde erfolgreich gesetzt</translation>
    </message>
    <message>
        <source>The password could not be changed: </source>
        <translation>Das Kennwort konnte nicht geändert werden: </translation>
    </message>
    <message>
        <source>The password could not be removed: </source>
        <translation>Das Kennwort konnte nicht entfernt werden: </translation>
    </message>
    <message>
        <source>Password is removed successfully</source>
        <translation>Das Kennwort wurde erfolgreich entfernt</translation>
    </message>
    <message>
        <source>Kestar Tarnel Phone data</source>
        <translation>Kestar Tarnel Telefondaten</translation>
    </message>
    <message>
        <source>Save phone data to file</source>
        <translation>Telefondaten in Datei speichern</translation>
    </message>
    <message>
        <source>The phone could not be saved to &quot;%1&quot;: %2</source>
        <translation>Das Telefon konnte nicht in „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Load phone data from file</source>
        <translation>Telefondaten aus Datei laden</translation>
    </message>
    <message>
        <source>Phone exists in your work directory, overwrite it?</source>
        <translation>Das Telefon ist bereits in Ihrem Arbeitsordner vorhanden. Überschreiben?</translation>
    </message>
    <message>
        <source>The phone could not be loaded from &quot;%1&quot;: %2</source>
        <translation>Das Telefon konnte nicht aus „%1“ geladen werden: %2</translation>
    </message>
    <message>
        <source>Loading phone %d of %d</source>
        <translation>Telefon %d von %d wird geladen</translation>
    </message>
    <message>
        <source>No new version available</source>
        <translation>Keine neue Version verfügbar</translation>
    </message>
    <message>
        <source>Version %1 of the program is available. Do you want to open its web page?</source>
        <translation>Version %1 des Programms ist verfügbar. Möchten Sie ihre Webseite öffnen?</translation>
    </message>
    <message>
        <source>Update control file not found</source>
        <translation>Die Aktualisierungsdatei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>No new version found</source>
        <translation>Keine neue Version gefunden</translation>
    </message>
    <message>
        <source>Error checking for update: </source>
        <translation>Fehler bei der Suche nach Aktualisierungen: </translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>The phone was disconnected.</source>
        <translation>Die Verbindung zum Telefon wurde getrennt.</translation>
    </message>
    <message>
        <source>Phone is not connected</source>
        <translation>Das Telefon ist nicht verbunden</translation>
    </message>
    <message>
        <source>If there were unsaved changes, they will be discarded. Do you want to read all data from the phone?</source>
        <translation>Nicht gespeicherte Änderungen gehen verloren. Möchten Sie alle Daten vom Telefon lesen?</translation>
    </message>
    <message>
        <source>All phone data is read successfully</source>
        <translation>Alle Telefondaten wurden erfolgreich gelesen</translation>
    </message>
    <message>
        <source>The following errors are occured while reading phone data: <byte value="xd"/>%1</source>
        <translation>Beim Lesen der Telefondaten sind folgende Fehler aufgetreten: <byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>It's highly recommended that you read all phone's data before starting Backup process. Press Yes to read all phone's data. If you are sure you have actual data read you may press No. If you want to cancel Backup process, press Cancel</source>
        <translation>Es wird dringend empfohlen, vor der Sicherung alle Daten des Telefons zu lesen. Klicken Sie auf „Ja“, um alle Daten des Telefons zu lesen. Wenn Sie sicher sind, dass die gelesenen Daten aktuell sind, klicken Sie auf „Nein“. Um die Sicherung abzubrechen, klicken Sie auf „Abbrechen“</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Check downloaded phone data with Antivirus (%1)?</source>
        <translation>Die geladenen Telefondaten mit dem Virenscanner (%1) prüfen?</translation>
    </message>
    <message>
        <source>The antivirus program could not be started: %1</source>
        <translation>Der Virenscanner konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>MS Outlook &amp;Selected items</source>
        <translation>MS Outlook: &amp;Ausgewählte Elemente</translation>
    </message>
    <message>
        <source>MS Outlook &amp;Default folder</source>
        <translation>MS Outlook: &amp;Standardordner</translation>
    </message>
    <message>
        <source>MS Outlook C&amp;ustom folder...</source>
        <translation>MS Outlook: &amp;Anderer Ordner...</translation>
    </message>
    <message>
        <source>&amp;Lotus Notes address book</source>
        <translation>&amp;Lotus Notes-Adressbuch</translation>
    </message>
    <message>
        <source>&amp;Windows address book (default)</source>
        <translation>&amp;Windows-Adressbuch (Standard)</translation>
    </message>
    <message>
        <source>Windows address &amp;book (select file)...</source>
        <translation>Windows-&amp;Adressbuch (Datei wählen)...</translation>
    </message>
    <message>
        <source>&amp;CSV file...</source>
        <translation>&amp;CSV-Datei...</translation>
    </message>
    <message>
        <source>Microsoft &amp;Excel file...</source>
        <translation>Microsoft &amp;Excel-Datei...</translation>
    </message>
    <message>
        <source>&amp;Text file (tab-delimited)...</source>
        <translation>&amp;Textdatei (durch Tabulatoren getrennt)...</translation>
    </message>
    <message>
        <source>&amp;HTML file...</source>
        <translation>&amp;HTML-Datei...</translation>
    </message>
    <message>
        <source>&amp;SYLK file...</source>
        <translation>&amp;SYLK-Datei...</translation>
    </message>
    <message>
        <source>&amp;RTF file...</source>
        <translation>&amp;RTF-Datei...</translation>
    </message>
    <message>
        <source>DIF (Data Interchange Format) file...</source>
        <translation>DIF-Datei (Data Interchange Format)...</translation>
    </message>
    <message>
        <source>&amp;XML file...</source>
        <translation>&amp;XML-Datei...</translation>
    </message>
    <message>
        <source>DBF file...</source>
        <translation>DBF-Datei...</translation>
    </message>
</context>
<context>
    <name>LanguageFile</name>
    <message>
        <source>Version</source>
        <translation>2.6.0</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>1</translation>
    </message>
</context>
<context>
    <name>ProductInfo</name>
    <message>
        <source> for Symbian OS smartphones</source>
        <translation> für Symbian-OS-Smartphones</translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>for Symbian OS smartphones</source>
        <translation>für Symbian-OS-Smartphones</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Phone manager for Symbian OS smartphones.</source>
        <translation>Telefonverwaltung für Smartphones mit Symbian OS.</translation>
    </message>
    <message>
        <source>Copyright © Kestar Software. All rights reserved.</source>
        <translation>Copyright © Kestar Software. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Switching language to:</source>
        <translation>Sprache wechseln zu:</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Obsolete version</source>
        <translation>Veraltete Version</translation>
    </message>
    <message>
        <source>This version of Zandrel is obsolete. Press &quot;Ok&quot; to check for the new version at Kestar Software web site.</source>
        <translation>Diese Version von Zandrel ist veraltet. Klicken Sie auf &quot;OK&quot;, um auf der Website von Kestar Software nach der neuen Version zu suchen.</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TWaitForm2</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Wait please ...</source>
        <translation>Bitte warten ...</translation>
    </message>
    <message>
        <source>Reading information...</source>
        <translation>Informationen werden gelesen...</translation>
    </message>
    <message>
        <source> Path:</source>
        <translation> Pfad:</translation>
    </message>
    <message>
        <source> Folders:</source>
        <translation> Ordner:</translation>
    </message>
    <message>
        <source> Files:</source>
        <translation> Dateien:</translation>
    </message>
    <message>
        <source>Press &lt;Esc&gt; to stop the process</source>
        <translation>Drücken Sie &lt;Esc&gt;, um den Vorgang abzubrechen</translation>
    </message>
</context>
<context>
    <name>TPhonebookForm</name>
    <message>
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>My contacts</source>
        <translation>Meine Kontakte</translation>
    </message>
    <message>
        <source>Focused contact</source>
        <translation>Gewählter Kontakt</translation>
    </message>
    <message>
        <source>Phonebook tools</source>
        <translation>Telefonbuch-Werkzeuge</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Initial letters</source>
        <translation>Anfangsbuchstaben</translation>
    </message>
    <message>
        <source>Speed dials</source>
        <translation>Kurzwahlen</translation>
    </message>
    <message>
        <source>Birthdays Center</source>
        <translation>Geburtstagszentrale</translation>
    </message>
    <message>
        <source>Birthdays calendar</source>
        <translation>Geburtstagskalender</translation>
    </message>
    <message>
        <source>Birthdays</source>
        <translation>Geburtstage</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>%1 years old</source>
        <translation>%1 Jahre alt</translation>
    </message>
    <message>
        <source>Jubilee!</source>
        <translation>Jubiläum!</translation>
    </message>
    <message>
        <source>Filter contacts by location</source>
        <translation>Kontakte nach Speicherort filtern</translation>
    </message>
    <message>
        <source>Contacts DB size:</source>
        <translation>Größe der Kontaktdatenbank:</translation>
    </message>
    <message>
        <source>Set ringing tone for &quot;%1&quot;</source>
        <translation>Klingelton für „%1“ festlegen</translation>
    </message>
    <message>
        <source>Custom Full Name format</source>
        <translation>Eigenes Format des vollständigen Namens</translation>
    </message>
    <message>
        <source>Enter custom Full Name format:</source>
        <translation>Eigenes Format des vollständigen Namens eingeben:</translation>
    </message>
    <message>
        <source>Invalid Full Name format. Format string MUST contain &quot;%First&quot;, &quot;%Last&quot; and &quot;%Middle&quot; parameters (without quotes)</source>
        <translation>Ungültiges Format des vollständigen Namens. Das Format MUSS die Parameter &quot;%First&quot;, &quot;%Last&quot; und &quot;%Middle&quot; enthalten (ohne Anführungszeichen)</translation>
    </message>
    <message>
        <source>Default &amp;Call number</source>
        <translation>Standardnummer für &amp;Anrufe</translation>
    </message>
    <message>
        <source>Default &amp;SMS number</source>
        <translation>Standardnummer für &amp;SMS</translation>
    </message>
    <message>
        <source>Default &amp;MMS number</source>
        <translation>Standardnummer für &amp;MMS</translation>
    </message>
    <message>
        <source>Default &amp;E-mail address</source>
        <translation>Standard-&amp;E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>VoIP call</source>
        <translation>VoIP-Anruf</translation>
    </message>
    <message>
        <source>Push-to-talk</source>
        <translation>Push-to-Talk</translation>
    </message>
    <message>
        <source>Find next &quot;%1&quot;</source>
        <translation>„%1“ weitersuchen</translation>
    </message>
    <message>
        <source>(free)</source>
        <translation>(frei)</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>All contacts</source>
        <translation>Alle Kontakte</translation>
    </message>
    <message>
        <source>Caller groups parameters</source>
        <translation>Einstellungen der Anrufergruppen</translation>
    </message>
    <message>
        <source>Images list</source>
        <translation>Bilderliste</translation>
    </message>
    <message>
        <source>Ringtones list</source>
        <translation>Klingeltonliste</translation>
    </message>
    <message>
        <source>Write to phone</source>
        <translation>Auf das Telefon schreiben</translation>
    </message>
    <message>
        <source>Changed data only</source>
        <translation>Nur geänderte Daten</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>All &amp;phonebook data</source>
        <translation>Alle &amp;Telefonbuchdaten</translation>
    </message>
    <message>
        <source>&amp;Contacts</source>
        <translation>&amp;Kontakte</translation>
    </message>
    <message>
        <source>Caller &amp;groups</source>
        <translation>Anrufer&amp;gruppen</translation>
    </message>
    <message>
        <source>vCard file(s)...</source>
        <translation>vCard-Datei(en)...</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>MS Outlook (&amp;Selected items)</source>
        <translation>MS Outlook (&amp;Ausgewählte Elemente)</translation>
    </message>
    <message>
        <source>MS Outlook (&amp;Default folder)</source>
        <translation>MS Outlook (&amp;Standardordner)</translation>
    </message>
    <message>
        <source>MS Outlook (C&amp;ustom folder)...</source>
        <translation>MS Outlook (A&amp;nderer Ordner)...</translation>
    </message>
    <message>
        <source>&amp;Lotus Notes address book...</source>
        <translation>&amp;Lotus Notes-Adressbuch...</translation>
    </message>
    <message>
        <source>&amp;Windows address book (default)</source>
        <translation>&amp;Windows-Adressbuch (Standard)</translation>
    </message>
    <message>
        <source>Windows address book (select file)...</source>
        <translation>Windows-Adressbuch (Datei wählen)...</translation>
    </message>
    <message>
        <source>&amp;CSV file...</source>
        <translation>&amp;CSV-Datei...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Microsoft &amp;Excel file...</source>
        <translation>Microsoft &amp;Excel-Datei...</translation>
    </message>
    <message>
        <source>&amp;Text file (tab-delimited)...</source>
        <translation>&amp;Textdatei (durch Tabulatoren getrennt)...</translation>
    </message>
    <message>
        <source>Text file (fixed-size columns)...</source>
        <translation>Textdatei (feste Spaltenbreite)...</translation>
    </message>
    <message>
        <source>SYLK file...</source>
        <translation>SYLK-Datei...</translation>
    </message>
    <message>
        <source>DIF (Data Interchange Format) file...</source>
        <translation>DIF-Datei (Data Interchange Format)...</translation>
    </message>
    <message>
        <source>&amp;HTML file...</source>
        <translation>&amp;HTML-Datei...</translation>
    </message>
    <message>
        <source>RTF file...</source>
        <translation>RTF-Datei...</translation>
    </message>
    <message>
        <source>&amp;XML file...</source>
        <translation>&amp;XML-Datei...</translation>
    </message>
    <message>
        <source>DBF file...</source>
        <translation>DBF-Datei...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Current cell</source>
        <translation>Aktuelle Zelle</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Current cell value</source>
        <translation>Wert der aktuellen Zelle</translation>
    </message>
    <message>
        <source>Contacts shown</source>
        <translation>Angezeigte Kontakte</translation>
    </message>
    <message>
        <source>Phone contacts only</source>
        <translation>Nur Kontakte im Telefon</translation>
    </message>
    <message>
        <source>Disk contacts only</source>
        <translation>Nur Kontakte auf der Festplatte</translation>
    </message>
    <message>
        <source>Contacts database</source>
        <translation>Kontaktdatenbank</translation>
    </message>
    <message>
        <source>Pack contacts database</source>
        <translation>Kontaktdatenbank komprimieren</translation>
    </message>
    <message>
        <source>Caller groups</source>
        <translation>Anrufergruppen</translation>
    </message>
    <message>
        <source>Add caller group...</source>
        <translation>Anrufergruppe hinzufügen...</translation>
    </message>
    <message>
        <source>Rename caller group...</source>
        <translation>Anrufergruppe umbenennen...</translation>
    </message>
    <message>
        <source>Delete caller group</source>
        <translation>Anrufergruppe löschen</translation>
    </message>
    <message>
        <source>Contact(s)</source>
        <translation>Kontakt(e)</translation>
    </message>
    <message>
        <source>&amp;Undelete selected contacts</source>
        <translation>Ausgewählte Kontakte &amp;wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Speicherort</translation>
    </message>
    <message>
        <source>Phone memory</source>
        <translation>Telefonspeicher</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Assign to caller &amp;group</source>
        <translation>Anrufer&amp;gruppe zuordnen</translation>
    </message>
    <message>
        <source>No caller group</source>
        <translation>Keine Anrufergruppe</translation>
    </message>
    <message>
        <source>Clear &amp;default number(s) for</source>
        <translation>&amp;Standardnummer(n) löschen für</translation>
    </message>
    <message>
        <source>&amp;All above</source>
        <translation>&amp;Alle oben genannten</translation>
    </message>
    <message>
        <source>Schedule &amp;meeting...</source>
        <translation>&amp;Besprechung planen...</translation>
    </message>
    <message>
        <source>Schedule &amp;birthday reminder...</source>
        <translation>&amp;Geburtstagserinnerung planen...</translation>
    </message>
    <message>
        <source>&amp;Full name format</source>
        <translation>&amp;Format des vollständigen Namens</translation>
    </message>
    <message>
        <source>%First %Middle %Last</source>
        <translation>%First %Middle %Last</translation>
    </message>
    <message>
        <source>%Last %First %Middle</source>
        <translation>%Last %First %Middle</translation>
    </message>
    <message>
        <source>%Last, %First %Middle</source>
        <translation>%Last, %First %Middle</translation>
    </message>
    <message>
        <source>Custom format...</source>
        <translation>Eigenes Format...</translation>
    </message>
    <message>
        <source>&amp;Proper case</source>
        <translation>&amp;Groß-/Kleinschreibung korrigieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>&amp;Speed dial</source>
        <translation>&amp;Kurzwahl</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Change &amp;type to</source>
        <translation>&amp;Typ ändern in</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Pager</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Web call</source>
        <translation>Webanruf</translation>
    </message>
    <message>
        <source>Change &amp;modifier to</source>
        <translation>&amp;Zusatz ändern in</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Geschäftlich</translation>
    </message>
    <message>
        <source>Set as &amp;default</source>
        <translation>Als &amp;Standard festlegen</translation>
    </message>
    <message>
        <source>Edit &amp;label...</source>
        <translation>&amp;Bezeichnung bearbeiten...</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Send SMS...</source>
        <translation>SMS senden...</translation>
    </message>
    <message>
        <source>Schedule call reminder...</source>
        <translation>Rückruferinnerung planen...</translation>
    </message>
    <message>
        <source>Send &amp;e-mail...</source>
        <translation>&amp;E-Mail senden...</translation>
    </message>
    <message>
        <source>Go to the &amp;web page</source>
        <translation>Zur &amp;Webseite gehen</translation>
    </message>
    <message>
        <source>Mark as changed</source>
        <translation>Als geändert markieren</translation>
    </message>
    <message>
        <source>Current contact</source>
        <translation>Aktueller Kontakt</translation>
    </message>
    <message>
        <source>Selected contacts...</source>
        <translation>Ausgewählte Kontakte...</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy to phone</source>
        <translation>Auf das Telefon kopieren</translation>
    </message>
    <message>
        <source>Move to phone</source>
        <translation>Auf das Telefon verschieben</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Find and Replace...</source>
        <translation>Suchen und Ersetzen...</translation>
    </message>
    <message>
        <source>Check for duplicate numbers</source>
        <translation>Auf doppelte Nummern prüfen</translation>
    </message>
    <message>
        <source>Add/Remove prefix...</source>
        <translation>Vorwahl hinzufügen/entfernen...</translation>
    </message>
    <message>
        <source>Replace prefix...</source>
        <translation>Vorwahl ersetzen...</translation>
    </message>
    <message>
        <source>Clear voice tags...</source>
        <translation>Sprachbefehle löschen...</translation>
    </message>
    <message>
        <source>Undelete selected contacts</source>
        <translation>Ausgewählte Kontakte wiederherstellen</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Delete selected contacts</source>
        <translation>Ausgewählte Kontakte löschen</translation>
    </message>
    <message>
        <source>Delete all contacts</source>
        <translation>Alle Kontakte löschen</translation>
    </message>
    <message>
        <source>Change caller group parameters</source>
        <translation>Einstellungen der Anrufergruppe ändern</translation>
    </message>
    <message>
        <source>Add caller group</source>
        <translation>Anrufergruppe hinzufügen</translation>
    </message>
    <message>
        <source>Add item</source>
        <translation>Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>Clear all items of this type</source>
        <translation>Alle Einträge dieses Typs löschen</translation>
    </message>
    <message>
        <source>Find text...</source>
        <translation>Text suchen...</translation>
    </message>
    <message>
        <source>Show field labels</source>
        <translation>Feldbezeichnungen anzeigen</translation>
    </message>
    <message>
        <source>Show birthday center</source>
        <translation>Geburtstagszentrale anzeigen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date. Type a date like %2.</source>
        <translation>„%1“ ist kein Datum. Geben Sie ein Datum wie %2 ein.</translation>
    </message>
    <message>
        <source>Cannot copy contacts to clipboard!</source>
        <translation>Die Kontakte können nicht in die Zwischenablage kopiert werden!</translation>
    </message>
    <message>
        <source>Copy of </source>
        <translation>Kopie von </translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Delete %1 selected contact(s)?</source>
        <translation>%1 ausgewählte(n) Kontakt(e) löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; from contacts?</source>
        <translation>„%1“ aus den Kontakten löschen?</translation>
    </message>
    <message>
        <source>Error deleting contact(s): </source>
        <translation>Fehler beim Löschen der Kontakte: </translation>
    </message>
    <message>
        <source>%1 removed contact(s) stay on the phone: this program cannot delete a contact on the phone. Delete them on the phone itself; they are no longer shown here.</source>
        <translation>%1 entfernte(r) Kontakt(e) bleiben auf dem Telefon: Dieses Programm kann keinen Kontakt auf dem Telefon löschen. Löschen Sie sie auf dem Telefon selbst; hier werden sie nicht mehr angezeigt.</translation>
    </message>
    <message>
        <source>Delete current item?</source>
        <translation>Aktuellen Eintrag löschen?</translation>
    </message>
    <message>
        <source>Delete all items of type &quot;%1&quot;?</source>
        <translation>Alle Einträge des Typs „%1“ löschen?</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>Bezeichnung bearbeiten</translation>
    </message>
    <message>
        <source>Enter new label: </source>
        <translation>Neue Bezeichnung eingeben: </translation>
    </message>
    <message>
        <source>Are you sure you want to clear ALL voice tags?</source>
        <translation>Möchten Sie wirklich ALLE Sprachbefehle löschen?</translation>
    </message>
    <message>
        <source>Load contacts from file</source>
        <translation>Kontakte aus Datei laden</translation>
    </message>
    <message>
        <source>All Phonebook files (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|Contacts and caller groups (*.pbc)|*.pbc|Symbian Phonebook files (*.spb)|*.spb|Kestar Phonebook files (*.pb2)|*.pb2|All files (*.*)|*.*</source>
        <translation>Alle Telefonbuchdateien (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|Kontakte und Anrufergruppen (*.pbc)|*.pbc|Symbian-Telefonbuchdateien (*.spb)|*.spb|Kestar-Telefonbuchdateien (*.pb2)|*.pb2|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Save phonebook</source>
        <translation>Telefonbuch speichern</translation>
    </message>
    <message>
        <source>Contacts and caller groups (*.pbc)|*.pbc|Symbian Phonebook files (*.spb)|*.spb|Kestar Phonebook files (*.pb2)|*.pb2|All files (*.*)|*.*</source>
        <translation>Kontakte und Anrufergruppen (*.pbc)|*.pbc|Symbian-Telefonbuchdateien (*.spb)|*.spb|Kestar-Telefonbuchdateien (*.pb2)|*.pb2|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Load Caller groups from file</source>
        <translation>Anrufergruppen aus Datei laden</translation>
    </message>
    <message>
        <source>Symbian Caller group files (*.scg)|*.scg|All files (*.*)|*.*</source>
        <translation>Symbian-Anrufergruppendateien (*.scg)|*.scg|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Save Caller groups</source>
        <translation>Anrufergruppen speichern</translation>
    </message>
    <message>
        <source>Load contact(s) form vCard file(s)</source>
        <translation>Kontakt(e) aus vCard-Datei(en) laden</translation>
    </message>
    <message>
        <source>vCard files (*.vcf)|*.vcf</source>
        <translation>vCard-Dateien (*.vcf)|*.vcf</translation>
    </message>
    <message>
        <source>Error loading %1 :</source>
        <translation>Fehler beim Laden von %1:</translation>
    </message>
    <message>
        <source>Error saving %1 :</source>
        <translation>Fehler beim Speichern von %1:</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Caller group(s) loaded successfully</source>
        <translation>Anrufergruppe(n) erfolgreich geladen</translation>
    </message>
    <message>
        <source>Caller groups are saved to %1</source>
        <translation>Die Anrufergruppen wurden in %1 gespeichert</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 of %2 phonebook entries were saved</source>
        <translation>%1 von %2 Telefonbucheinträgen wurden gespeichert</translation>
    </message>
    <message>
        <source>%1 entries were imported successfully</source>
        <translation>%1 Einträge wurden erfolgreich importiert</translation>
    </message>
    <message>
        <source>Select directory to save contacts</source>
        <translation>Ordner zum Speichern der Kontakte wählen</translation>
    </message>
    <message>
        <source>Export to %1</source>
        <translation>Export nach %1</translation>
    </message>
    <message>
        <source>Finished searching the phonebook</source>
        <translation>Die Suche im Telefonbuch ist beendet</translation>
    </message>
    <message>
        <source>Do you want to replace &quot;%1&quot; to &quot;%2&quot;?</source>
        <translation>Möchten Sie „%1“ durch „%2“ ersetzen?</translation>
    </message>
    <message>
        <source>Error changing phone numbers: </source>
        <translation>Fehler beim Ändern der Telefonnummern: </translation>
    </message>
    <message>
        <source>%1 phone number(s) are changed successfully</source>
        <translation>%1 Telefonnummer(n) erfolgreich geändert</translation>
    </message>
    <message>
        <source>Phone numbers updated: %1</source>
        <translation>Aktualisierte Telefonnummern: %1</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>Spitzname</translation>
    </message>
    <message>
        <source>Phone is not connected</source>
        <translation>Das Telefon ist nicht verbunden</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Error opening phonebook</source>
        <translation>Fehler beim Öffnen des Telefonbuchs</translation>
    </message>
    <message>
        <source>Pack is not required for this phonebook</source>
        <translation>Dieses Telefonbuch muss nicht komprimiert werden</translation>
    </message>
    <message>
        <source>Phonebook packed successfully</source>
        <translation>Telefonbuch erfolgreich komprimiert</translation>
    </message>
    <message>
        <source>Reading images and ringtones list...</source>
        <translation>Bilder- und Klingeltonliste wird gelesen...</translation>
    </message>
    <message>
        <source>Reading images list...</source>
        <translation>Bilderliste wird gelesen...</translation>
    </message>
    <message>
        <source>Reading melodies list...</source>
        <translation>Melodienliste wird gelesen...</translation>
    </message>
    <message>
        <source>Error reading images</source>
        <translation>Fehler beim Lesen der Bilder</translation>
    </message>
    <message>
        <source>Error reading ringtones</source>
        <translation>Fehler beim Lesen der Klingeltöne</translation>
    </message>
    <message>
        <source>Images list read successfully</source>
        <translation>Bilderliste erfolgreich gelesen</translation>
    </message>
    <message>
        <source>Ringtones list read successfully</source>
        <translation>Klingeltonliste erfolgreich gelesen</translation>
    </message>
    <message>
        <source>Some of Phonebook entries were changed. Reading phone without saving changed information may result in an appearance of duplicate entries. Do you want to proceed with the Read operation?</source>
        <translation>Einige Telefonbucheinträge wurden geändert. Wenn Sie das Telefon lesen, ohne die Änderungen zu speichern, können doppelte Einträge entstehen. Möchten Sie mit dem Lesen fortfahren?</translation>
    </message>
    <message>
        <source>The contacts could not be read from the phone.</source>
        <translation>Die Kontakte konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>You haven't read phonebook from phone yet. Rewriting phonebook now may result in a some contacts loss. Do you want to rewrite the phonebook?</source>
        <translation>Sie haben das Telefonbuch noch nicht vom Telefon gelesen. Wenn Sie das Telefonbuch jetzt überschreiben, können Kontakte verloren gehen. Möchten Sie das Telefonbuch überschreiben?</translation>
    </message>
    <message>
        <source>The contacts could not be written to the phone.</source>
        <translation>Die Kontakte konnten nicht auf das Telefon geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 contact(s) updated successfully</source>
        <translation>%1 Kontakt(e) erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>Contacts could not be saved to the phone's folder: %1</source>
        <translation>Die Kontakte konnten nicht im Ordner des Telefons gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The caller groups could not be read from the phone.</source>
        <translation>Die Anrufergruppen konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>The caller groups could not be written to the phone.</source>
        <translation>Die Anrufergruppen konnten nicht auf das Telefon geschrieben werden.</translation>
    </message>
    <message>
        <source>The contacts database could not be packed.</source>
        <translation>Die Kontaktdatenbank konnte nicht komprimiert werden.</translation>
    </message>
    <message>
        <source>Do you want to stop the operation?</source>
        <translation>Möchten Sie den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Processing entry %d from %d. Added: %d</source>
        <translation>Eintrag %d von %d wird verarbeitet. Hinzugefügt: %d</translation>
    </message>
    <message>
        <source>Exporting entry %d of %d</source>
        <translation>Eintrag %d von %d wird exportiert</translation>
    </message>
    <message>
        <source>Searching contacts to update...</source>
        <translation>Zu aktualisierende Kontakte werden gesucht...</translation>
    </message>
    <message>
        <source>Inspecting contact %d of %d. Updated: %d</source>
        <translation>Kontakt %d von %d wird geprüft. Aktualisiert: %d</translation>
    </message>
    <message>
        <source>Contacts DB size: &lt;a href=&quot;pack_database&quot;&gt;%d bytes&lt;/a&gt;</source>
        <translation>Größe der Kontaktdatenbank: &lt;a href=&quot;pack_database&quot;&gt;%d Bytes&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Entry &lt;font color=&quot;clBlue&quot;&gt;%d&lt;/font&gt; of &lt;font color=&quot;clBlue&quot;&gt;%d&lt;/font&gt;</source>
        <translation>Eintrag &lt;font color=&quot;clBlue&quot;&gt;%d&lt;/font&gt; von &lt;font color=&quot;clBlue&quot;&gt;%d&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Filtered:</source>
        <translation>Gefiltert:</translation>
    </message>
    <message>
        <source>Phone memory:</source>
        <translation>Telefonspeicher:</translation>
    </message>
    <message>
        <source>Disk:</source>
        <translation>Festplatte:</translation>
    </message>
    <message>
        <source>Illegal:</source>
        <translation>Ungültig:</translation>
    </message>
    <message>
        <source>One entry was moved</source>
        <translation>Ein Eintrag wurde verschoben</translation>
    </message>
    <message>
        <source>One entry was copied</source>
        <translation>Ein Eintrag wurde kopiert</translation>
    </message>
    <message>
        <source>%1 entries were moved</source>
        <translation>%1 Einträge wurden verschoben</translation>
    </message>
    <message>
        <source>%1 entries were copied</source>
        <translation>%1 Einträge wurden kopiert</translation>
    </message>
    <message>
        <source>Speed dial %1 is already set to %2 (%3). Do you want to change it to %4 (%5)?</source>
        <translation>Kurzwahl %1 ist bereits mit %2 (%3) belegt. Möchten Sie sie in %4 (%5) ändern?</translation>
    </message>
    <message>
        <source>Remove speed dial %1 currently set to %2 (%3) ?</source>
        <translation>Kurzwahl %1, derzeit mit %2 (%3) belegt, entfernen?</translation>
    </message>
</context>
<context>
    <name>Resample</name>
    <message>
        <source>Source bitmap too small</source>
        <translation>Die Quellgrafik ist zu klein</translation>
    </message>
</context>
<context>
    <name>SharedDialogs</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;ein für alle</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Ja für a&amp;lle</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>TANImgViewer</name>
    <message>
        <source>Out of resources.</source>
        <translation>Nicht genügend Ressourcen.</translation>
    </message>
</context>
<context>
    <name>TANScrollBar</name>
    <message>
        <source>Horizontal scroll bar</source>
        <translation>Horizontale Bildlaufleiste</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <translation>Vertikale Bildlaufleiste</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Zandrel II</source>
        <translation>Über Zandrel II</translation>
    </message>
    <message>
        <source>Visit Kestar Software web site</source>
        <translation>Website von Kestar Software besuchen</translation>
    </message>
    <message>
        <source>Reseller's logo</source>
        <translation>Logo des Händlers</translation>
    </message>
    <message>
        <source>Zandrel Agent is a Symbian Signed application.
It successfully passed through the official Symbian Signed testing program.</source>
        <translation>Zandrel Agent ist eine Symbian-Signed-Anwendung.
Sie hat das offizielle Symbian-Signed-Testprogramm erfolgreich durchlaufen.</translation>
    </message>
    <message>
        <source>Zandrel Agent is a Symbian Signed application.</source>
        <translation>Zandrel Agent ist eine Symbian-Signed-Anwendung.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>THelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TMyPhonesForm</name>
    <message>
        <source>My Phones</source>
        <translation>Meine Telefone</translation>
    </message>
    <message>
        <source>Known phones</source>
        <translation>Bekannte Telefone</translation>
    </message>
    <message>
        <source>Visit Kestar Software web site</source>
        <translation>Website von Kestar Software besuchen</translation>
    </message>
    <message>
        <source>Reseller's logo</source>
        <translation>Logo des Händlers</translation>
    </message>
    <message>
        <source>Phones:</source>
        <translation>Telefone:</translation>
    </message>
    <message>
        <source>Connected:</source>
        <translation>Verbunden:</translation>
    </message>
    <message>
        <source>Phones: </source>
        <translation>Telefone: </translation>
    </message>
    <message>
        <source>Connected: </source>
        <translation>Verbunden: </translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
</context>
<context>
    <name>TOpenWithDlg</name>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>Choose the program you want to use to open this file:</source>
        <translation>Wählen Sie das Programm, mit dem diese Datei geöffnet werden soll:</translation>
    </message>
    <message>
        <source>&amp;Programs:</source>
        <translation>&amp;Programme:</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>Programme</translation>
    </message>
</context>
<context>
    <name>TPasswordDlg</name>
    <message>
        <source>Password Dialog</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Enter current password:</source>
        <translation>Aktuelles Kennwort eingeben:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPhoneInfoForm</name>
    <message>
        <source>Phone Information</source>
        <translation>Telefoninformationen</translation>
    </message>
    <message>
        <source>Phone picture</source>
        <translation>Telefonbild</translation>
    </message>
    <message>
        <source>Select picture...</source>
        <translation>Bild wählen...</translation>
    </message>
    <message>
        <source>Select phone picture from file</source>
        <translation>Telefonbild aus Datei wählen</translation>
    </message>
    <message>
        <source>Download picture</source>
        <translation>Bild herunterladen</translation>
    </message>
    <message>
        <source>Download phone picture from Zandrel internet site</source>
        <translation>Telefonbild von der Zandrel-Website herunterladen</translation>
    </message>
    <message>
        <source>Delete picture...</source>
        <translation>Bild löschen...</translation>
    </message>
    <message>
        <source>Delete the custom picture and use the default one</source>
        <translation>Das eigene Bild löschen und das Standardbild verwenden</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Refresh information</source>
        <translation>Informationen aktualisieren</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>General information:</source>
        <translation>Allgemeine Informationen:</translation>
    </message>
    <message>
        <source>Alias:</source>
        <translation>Alias:</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <source>IMEI:</source>
        <translation>IMEI:</translation>
    </message>
    <message>
        <source>SW revision:</source>
        <translation>Softwareversion:</translation>
    </message>
    <message>
        <source>Phone date and time:</source>
        <translation>Datum und Uhrzeit des Telefons:</translation>
    </message>
    <message>
        <source>Synchronize with computer</source>
        <translation>Mit dem Computer abgleichen</translation>
    </message>
    <message>
        <source>Network:</source>
        <translation>Netz:</translation>
    </message>
    <message>
        <source>Logical drives:</source>
        <translation>Logische Laufwerke:</translation>
    </message>
    <message>
        <source>Screenshot:</source>
        <translation>Bildschirmfoto:</translation>
    </message>
    <message>
        <source>Get screenshot</source>
        <translation>Bildschirmfoto aufnehmen</translation>
    </message>
    <message>
        <source>Save screenshot</source>
        <translation>Bildschirmfoto speichern</translation>
    </message>
    <message>
        <source>Set as phone picture</source>
        <translation>Als Telefonbild verwenden</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Select phone picture</source>
        <translation>Telefonbild wählen</translation>
    </message>
    <message>
        <source>Pictures (*.bmp *.gif *.jpg *.jpeg *.png)</source>
        <translation>Bilder (*.bmp *.gif *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>Windows bitmap (*.bmp)</source>
        <translation>Windows-Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>GIF image (*.gif)</source>
        <translation>GIF-Bild (*.gif)</translation>
    </message>
    <message>
        <source>Jpeg image (*.jpg)</source>
        <translation>JPEG-Bild (*.jpg)</translation>
    </message>
    <message>
        <source>Save screenshot ...</source>
        <translation>Bildschirmfoto speichern ...</translation>
    </message>
    <message>
        <source>Connected via</source>
        <translation>Verbunden über</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source> ActiveSync</source>
        <translation> ActiveSync</translation>
    </message>
    <message>
        <source> IrDA</source>
        <translation> IrDA</translation>
    </message>
    <message>
        <source> Bluetooth (COM</source>
        <translation> Bluetooth (COM</translation>
    </message>
    <message>
        <source> USB</source>
        <translation> USB</translation>
    </message>
    <message>
        <source> COM</source>
        <translation> COM</translation>
    </message>
    <message>
        <source>Current phone date/time is &quot;%1&quot;. So you want to set it to &quot;%2&quot;?</source>
        <translation>Datum und Uhrzeit des Telefons sind „%1“. Möchten Sie sie auf „%2“ setzen?</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Phone's time was successfully synchronized</source>
        <translation>Die Uhrzeit des Telefons wurde erfolgreich abgeglichen</translation>
    </message>
    <message>
        <source>Error synchronizing phone's time</source>
        <translation>Fehler beim Abgleichen der Uhrzeit des Telefons</translation>
    </message>
    <message>
        <source>Error loading picture %1</source>
        <translation>Fehler beim Laden des Bildes %1</translation>
    </message>
    <message>
        <source>Error saving picture %1</source>
        <translation>Fehler beim Speichern des Bildes %1</translation>
    </message>
    <message>
        <source>Delete the custom phone picture and try to load the default one?</source>
        <translation>Das eigene Telefonbild löschen und das Standardbild laden?</translation>
    </message>
    <message>
        <source>Delete the custom phone picture and try to load the default picture from the web?</source>
        <translation>Das eigene Telefonbild löschen und das Standardbild aus dem Web laden?</translation>
    </message>
    <message>
        <source>No Internet connection is available</source>
        <translation>Keine Internetverbindung verfügbar</translation>
    </message>
    <message>
        <source>Web copying process has been cancelled</source>
        <translation>Das Herunterladen wurde abgebrochen</translation>
    </message>
    <message>
        <source>URL not found: %1</source>
        <translation>Adresse nicht gefunden: %1</translation>
    </message>
    <message>
        <source>An error occured when copying from Web: %1</source>
        <translation>Beim Herunterladen ist ein Fehler aufgetreten: %1</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?</source>
        <translation>Möchten Sie %1 überschreiben?</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Getting screenshot ...</source>
        <translation>Bildschirmfoto wird aufgenommen ...</translation>
    </message>
    <message>
        <source>Can't get screenshot</source>
        <translation>Das Bildschirmfoto kann nicht aufgenommen werden</translation>
    </message>
    <message>
        <source>Reading screenshot from phone ...</source>
        <translation>Bildschirmfoto wird vom Telefon gelesen ...</translation>
    </message>
    <message>
        <source>File already exists. Overwrite it?</source>
        <translation>Die Datei existiert bereits. Überschreiben?</translation>
    </message>
</context>
<context>
    <name>TPhonePswForm</name>
    <message>
        <source>Phone access password</source>
        <translation>Zugangskennwort des Telefons</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Kennwort eingeben:</translation>
    </message>
    <message>
        <source>Repeat the password:</source>
        <translation>Kennwort wiederholen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ungültiges Kennwort!</translation>
    </message>
    <message>
        <source>Password mismatch. Try again.</source>
        <translation>Die Kennwörter stimmen nicht überein. Versuchen Sie es noch einmal.</translation>
    </message>
</context>
<context>
    <name>TPhoneTree</name>
    <message>
        <source>Deleted items</source>
        <translation>Gelöschte Objekte</translation>
    </message>
    <message>
        <source>Assorted</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <source>Reading phone information from disk: </source>
        <translation>Telefoninformationen werden von der Festplatte gelesen: </translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ungültiges Kennwort!</translation>
    </message>
</context>
<context>
    <name>TPhoneTreeModel</name>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Melodies and Sounds</source>
        <translation>Melodien und Klänge</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Deleted Items</source>
        <translation>Gelöschte Objekte</translation>
    </message>
</context>
<context>
    <name>TPropertyEditLink</name>
    <message>
        <source>Press &quot;Enter&quot; to confirm input,</source>
        <translation>Drücken Sie „Eingabe“, um die Eingabe zu bestätigen,</translation>
    </message>
    <message>
        <source>&quot;Esc&quot; - to discard changes</source>
        <translation>„Esc“, um die Änderungen zu verwerfen</translation>
    </message>
    <message>
        <source>Press &quot;Ctrl+Enter&quot; to confirm input,</source>
        <translation>Drücken Sie „Strg+Eingabe“, um die Eingabe zu bestätigen,</translation>
    </message>
</context>
<context>
    <name>TTipDialog</name>
    <message>
        <source>Tip of the Day</source>
        <translation>Tipp des Tages</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Wussten Sie schon...</translation>
    </message>
    <message>
        <source>&amp;Show tips at startup</source>
        <translation>&amp;Tipps beim Start anzeigen</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>TWaitAnimForm</name>
    <message>
        <source>Wait please...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Press &lt;Esc&gt; to stop the process</source>
        <translation>Drücken Sie &lt;Esc&gt;, um den Vorgang abzubrechen</translation>
    </message>
</context>
<context>
    <name>FieldLabels</name>
    <message>
        <source>Assistant name</source>
        <translation>Name des Assistenten</translation>
    </message>
</context>
<context>
    <name>TCGParamsForm</name>
    <message>
        <source>Caller group parameters</source>
        <translation>Einstellungen der Anrufergruppe</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>&amp;Ringing tone:</source>
        <translation>&amp;Klingelton:</translation>
    </message>
    <message>
        <source>Ringing tone:</source>
        <translation>Klingelton:</translation>
    </message>
    <message>
        <source>Play melody</source>
        <translation>Melodie abspielen</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt;Do not change personal ringing tones&gt;</source>
        <translation>&lt;Persönliche Klingeltöne nicht ändern&gt;</translation>
    </message>
    <message>
        <source>Caller group &quot;%1&quot; already exists. Please consider the different caller group name.</source>
        <translation>Die Anrufergruppe „%1“ existiert bereits. Bitte wählen Sie einen anderen Namen für die Anrufergruppe.</translation>
    </message>
    <message>
        <source>Create &quot;%1&quot; caller group?</source>
        <translation>Anrufergruppe „%1“ anlegen?</translation>
    </message>
    <message>
        <source>Rename &quot;%1&quot; caller group to &quot;%2&quot;?</source>
        <translation>Anrufergruppe „%1“ in „%2“ umbenennen?</translation>
    </message>
    <message>
        <source>Please review the changes and press Yes to set new caller group parameters.</source>
        <translation>Bitte prüfen Sie die Änderungen und klicken Sie auf „Ja“, um die neuen Einstellungen der Anrufergruppe zu setzen.</translation>
    </message>
    <message>
        <source>Note that setting new ringing tone to caller group means setting this ringing tone to all contacts of this caller group.</source>
        <translation>Beachten Sie: Ein neuer Klingelton für die Anrufergruppe wird allen Kontakten dieser Anrufergruppe zugewiesen.</translation>
    </message>
</context>
<context>
    <name>TContactNumberList</name>
    <message>
        <source>Home</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Business</source>
        <translation>Geschäftlich</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Field label</source>
        <translation>Feldbezeichnung</translation>
    </message>
    <message>
        <source>Field text</source>
        <translation>Feldtext</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
</context>
<context>
    <name>TEditNoteForm</name>
    <message>
        <source>Add/Edit Note</source>
        <translation>Notiz hinzufügen/bearbeiten</translation>
    </message>
    <message>
        <source>Note &amp;label:</source>
        <translation>&amp;Bezeichnung der Notiz:</translation>
    </message>
    <message>
        <source>Note label:</source>
        <translation>Bezeichnung der Notiz:</translation>
    </message>
    <message>
        <source>Note &amp;text:</source>
        <translation>Notiz&amp;text:</translation>
    </message>
    <message>
        <source>Note text:</source>
        <translation>Notiztext:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TLotusBookForm</name>
    <message>
        <source>Select Lotus Notes address book</source>
        <translation>Lotus Notes-Adressbuch wählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPBLoadFormatForm</name>
    <message>
        <source>Phonebook Names format</source>
        <translation>Namensformat des Telefonbuchs</translation>
    </message>
    <message>
        <source>Please select phonebook names format for</source>
        <translation>Bitte wählen Sie das Namensformat des Telefonbuchs für</translation>
    </message>
    <message>
        <source>First Last</source>
        <translation>Vorname Nachname</translation>
    </message>
    <message>
        <source>Last First</source>
        <translation>Nachname Vorname</translation>
    </message>
    <message>
        <source>Last, First</source>
        <translation>Nachname, Vorname</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Move SIM contacts to</source>
        <translation>SIM-Kontakte verschieben nach</translation>
    </message>
    <message>
        <source>Phone memory</source>
        <translation>Telefonspeicher</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPBPrefixForm</name>
    <message>
        <source>Add/Remove phone number prefix</source>
        <translation>Vorwahl von Telefonnummern hinzufügen/entfernen</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Vorwahl:</translation>
    </message>
    <message>
        <source>Action: </source>
        <translation>Aktion: </translation>
    </message>
    <message>
        <source>Add prefix to all phone numbers of the specified types</source>
        <translation>Vorwahl allen Telefonnummern der angegebenen Typen voranstellen</translation>
    </message>
    <message>
        <source>Remove prefix from all phone numbers of the specified types</source>
        <translation>Vorwahl aus allen Telefonnummern der angegebenen Typen entfernen</translation>
    </message>
    <message>
        <source>Phone number types:</source>
        <translation>Typen der Telefonnummern:</translation>
    </message>
    <message>
        <source>Phone number types</source>
        <translation>Typen der Telefonnummern</translation>
    </message>
    <message>
        <source>General numbers</source>
        <translation>Allgemeine Nummern</translation>
    </message>
    <message>
        <source>Mobile numbers</source>
        <translation>Mobilnummern</translation>
    </message>
    <message>
        <source>Fax numbers</source>
        <translation>Faxnummern</translation>
    </message>
    <message>
        <source>Pagers</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>E-mail addresses</source>
        <translation>E-Mail-Adressen</translation>
    </message>
    <message>
        <source>WWW pages</source>
        <translation>Webseiten</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPhonebookFindForm</name>
    <message>
        <source>Find in phonebook</source>
        <translation>Im Telefonbuch suchen</translation>
    </message>
    <message>
        <source>Enter text to find in the phonebook:</source>
        <translation>Text eingeben, der im Telefonbuch gesucht werden soll:</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPhonebookReplaceForm</name>
    <message>
        <source>Find and Replace</source>
        <translation>Suchen und Ersetzen</translation>
    </message>
    <message>
        <source>Find the text:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>and Replace it to the:</source>
        <translation>und ersetzen durch:</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TReplacePrefixForm</name>
    <message>
        <source>Replace phone number prefix</source>
        <translation>Vorwahl von Telefonnummern ersetzen</translation>
    </message>
    <message>
        <source>&amp;Old prefix:</source>
        <translation>&amp;Alte Vorwahl:</translation>
    </message>
    <message>
        <source>Old prefix:</source>
        <translation>Alte Vorwahl:</translation>
    </message>
    <message>
        <source>&amp;New prefix:</source>
        <translation>&amp;Neue Vorwahl:</translation>
    </message>
    <message>
        <source>New prefix:</source>
        <translation>Neue Vorwahl:</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Field is empty!</source>
        <translation>Das Feld ist leer!</translation>
    </message>
</context>
<context>
    <name>TUpdateSelectForm</name>
    <message>
        <source>Update existing contact</source>
        <translation>Vorhandenen Kontakt aktualisieren</translation>
    </message>
    <message>
        <source>Type name or select from list:</source>
        <translation>Namen eingeben oder aus der Liste wählen:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Update detail:</source>
        <translation>Zu aktualisierende Angabe:</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Telephone (home)</source>
        <translation>Telefon (privat)</translation>
    </message>
    <message>
        <source>Tel. (business)</source>
        <translation>Tel. (geschäftlich)</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Mobile (home)</source>
        <translation>Mobil (privat)</translation>
    </message>
    <message>
        <source>Mobile (business)</source>
        <translation>Mobil (geschäftlich)</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Fax (home)</source>
        <translation>Fax (privat)</translation>
    </message>
    <message>
        <source>Fax (business) </source>
        <translation>Fax (geschäftlich) </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TVCardEditForm</name>
    <message>
        <source>New contact</source>
        <translation>Neuer Kontakt</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Click to change Full name format</source>
        <translation>Klicken, um das Format des vollständigen Namens zu ändern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>Firma:</translation>
    </message>
    <message>
        <source>JobTitle:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Geburtstag:</translation>
    </message>
    <message>
        <source>Ringtone:</source>
        <translation>Klingelton:</translation>
    </message>
    <message>
        <source>Phone:</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>Mobile phone:</source>
        <translation>Mobiltelefon:</translation>
    </message>
    <message>
        <source>Pager:</source>
        <translation>Pager:</translation>
    </message>
    <message>
        <source>Fax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>E-Mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Web page:</source>
        <translation>Webseite:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>Picture path</source>
        <translation>Bildpfad</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Persönlich</translation>
    </message>
    <message>
        <source>Prefi&amp;x:</source>
        <translation>An&amp;rede:</translation>
    </message>
    <message>
        <source>&amp;First name:</source>
        <translation>&amp;Vorname:</translation>
    </message>
    <message>
        <source>&amp;Middle name:</source>
        <translation>&amp;Zweiter Vorname:</translation>
    </message>
    <message>
        <source>&amp;Last name:</source>
        <translation>&amp;Nachname:</translation>
    </message>
    <message>
        <source>S&amp;uffix:</source>
        <translation>Namens&amp;zusatz:</translation>
    </message>
    <message>
        <source>&amp;Nickname:</source>
        <translation>&amp;Spitzname:</translation>
    </message>
    <message>
        <source>&amp;Company:</source>
        <translation>&amp;Firma:</translation>
    </message>
    <message>
        <source>&amp;Job title:</source>
        <translation>&amp;Position:</translation>
    </message>
    <message>
        <source>&amp;DTMF:</source>
        <translation>&amp;DTMF:</translation>
    </message>
    <message>
        <source>&amp;Birthday:</source>
        <translation>&amp;Geburtstag:</translation>
    </message>
    <message>
        <source>&amp;Ringing tone:</source>
        <translation>&amp;Klingelton:</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>Play melody</source>
        <translation>Melodie abspielen</translation>
    </message>
    <message>
        <source>P&amp;icture path:</source>
        <translation>&amp;Bildpfad:</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>Show big picture</source>
        <translation>Großes Bild anzeigen</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Bild aus Datei laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save image to file</source>
        <translation>Bild in Datei speichern</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste image from clipboard</source>
        <translation>Bild aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear image</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>Stretch picture to standard photo size</source>
        <translation>Bild auf die Standardgröße für Fotos bringen</translation>
    </message>
    <message>
        <source>Image size is more than 64k. Please note that big photos decrease productivity and increase contacts database size.</source>
        <translation>Das Bild ist größer als 64 KB. Bitte beachten Sie, dass große Fotos die Arbeit verlangsamen und die Kontaktdatenbank vergrößern.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>&amp;Street:</source>
        <translation>&amp;Straße:</translation>
    </message>
    <message>
        <source>P.O. &amp;Box:</source>
        <translation>&amp;Postfach:</translation>
    </message>
    <message>
        <source>E&amp;xtension:</source>
        <translation>Adress&amp;zusatz:</translation>
    </message>
    <message>
        <source>&amp;City:</source>
        <translation>&amp;Ort:</translation>
    </message>
    <message>
        <source>S&amp;tate/Province:</source>
        <translation>Bundes&amp;land/Region:</translation>
    </message>
    <message>
        <source>Postal/&amp;ZIP code:</source>
        <translation>Post&amp;leitzahl:</translation>
    </message>
    <message>
        <source>C&amp;ountry/Region:</source>
        <translation>Lan&amp;d:</translation>
    </message>
    <message>
        <source>&amp;Telephones:</source>
        <translation>&amp;Telefone:</translation>
    </message>
    <message>
        <source>Telephones</source>
        <translation>Telefone</translation>
    </message>
    <message>
        <source>&amp;Mobile phones:</source>
        <translation>&amp;Mobiltelefone:</translation>
    </message>
    <message>
        <source>Mobile phones</source>
        <translation>Mobiltelefone</translation>
    </message>
    <message>
        <source>&amp;Faxes:</source>
        <translation>&amp;Faxnummern:</translation>
    </message>
    <message>
        <source>Faxes</source>
        <translation>Faxnummern</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Business</source>
        <translation>Geschäftlich</translation>
    </message>
    <message>
        <source>Internet/3G</source>
        <translation>Internet/3G</translation>
    </message>
    <message>
        <source>&amp;E-mail addresses:</source>
        <translation>&amp;E-Mail-Adressen:</translation>
    </message>
    <message>
        <source>E-mail addresses</source>
        <translation>E-Mail-Adressen</translation>
    </message>
    <message>
        <source>&amp;Web pages:</source>
        <translation>&amp;Webseiten:</translation>
    </message>
    <message>
        <source>Web pages</source>
        <translation>Webseiten</translation>
    </message>
    <message>
        <source>&amp;Video calls:</source>
        <translation>&amp;Videoanrufe:</translation>
    </message>
    <message>
        <source>Video calls</source>
        <translation>Videoanrufe</translation>
    </message>
    <message>
        <source>&amp;Internet telephones:</source>
        <translation>&amp;Internettelefone:</translation>
    </message>
    <message>
        <source>Internet telephones</source>
        <translation>Internettelefone</translation>
    </message>
    <message>
        <source>S&amp;hare view:</source>
        <translation>&amp;Bildfreigabe:</translation>
    </message>
    <message>
        <source>Share view</source>
        <translation>Bildfreigabe</translation>
    </message>
    <message>
        <source>&amp;SIP:</source>
        <translation>&amp;SIP:</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Notizen:</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Insert adds a note, Space or Enter edits it, Ctrl+arrows move it</source>
        <translation>Einfg fügt eine Notiz hinzu, Leertaste oder Eingabe bearbeitet sie, Strg+Pfeiltasten verschieben sie</translation>
    </message>
    <message>
        <source>&amp;Pagers:</source>
        <translation>&amp;Pager:</translation>
    </message>
    <message>
        <source>Pagers</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>Push to &amp;talk:</source>
        <translation>Push-to-&amp;Talk:</translation>
    </message>
    <message>
        <source>Push to talk</source>
        <translation>Push-to-Talk</translation>
    </message>
    <message>
        <source>&amp;Car phones:</source>
        <translation>&amp;Autotelefone:</translation>
    </message>
    <message>
        <source>Car phones</source>
        <translation>Autotelefone</translation>
    </message>
    <message>
        <source>&amp;User ID:</source>
        <translation>&amp;Benutzerkennung:</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Home address:</source>
        <translation>&amp;Privatadresse:</translation>
    </message>
    <message>
        <source>&amp;Business address:</source>
        <translation>&amp;Geschäftsadresse:</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Department:</source>
        <translation>&amp;Abteilung:</translation>
    </message>
    <message>
        <source>&amp;Assistant name:</source>
        <translation>Name des &amp;Assistenten:</translation>
    </message>
    <message>
        <source>&amp;Spouse:</source>
        <translation>&amp;Ehepartner:</translation>
    </message>
    <message>
        <source>&amp;Children:</source>
        <translation>&amp;Kinder:</translation>
    </message>
    <message>
        <source>A&amp;nniversary:</source>
        <translation>&amp;Jahrestag:</translation>
    </message>
    <message>
        <source>Assistant &amp;phones:</source>
        <translation>&amp;Telefone des Assistenten:</translation>
    </message>
    <message>
        <source>Assistant phones</source>
        <translation>Telefone des Assistenten</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Previous contact</source>
        <translation>Vorheriger Kontakt</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Next contact</source>
        <translation>Nächster Kontakt</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save changes and close</source>
        <translation>Änderungen speichern und schließen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Revert changes</source>
        <translation>Änderungen zurücksetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close without saving changes</source>
        <translation>Ohne Speichern schließen</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Geschäftlich</translation>
    </message>
    <message>
        <source>Picture size is bigger than standard photo size.</source>
        <translation>Das Bild ist größer als die Standardgröße für Fotos.</translation>
    </message>
    <message>
        <source>Click to stretch picture to</source>
        <translation>Klicken, um das Bild anzupassen auf</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel changes?</source>
        <translation>Möchten Sie die Änderungen wirklich verwerfen?</translation>
    </message>
    <message>
        <source>Error applying changes!</source>
        <translation>Fehler beim Übernehmen der Änderungen!</translation>
    </message>
    <message>
        <source>Contact information was changed. Do you want to save the changes?</source>
        <translation>Die Kontaktdaten wurden geändert. Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Show the picture from the phone</source>
        <translation>Das Bild vom Telefon anzeigen</translation>
    </message>
    <message>
        <source>&lt;No personal ringing tone&gt;</source>
        <translation>&lt;Kein persönlicher Klingelton&gt;</translation>
    </message>
    <message>
        <source>&lt;No contact picture&gt;</source>
        <translation>&lt;Kein Kontaktbild&gt;</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Reset All to default</source>
        <translation>Alle auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Edit label</source>
        <translation>Bezeichnung bearbeiten</translation>
    </message>
    <message>
        <source>Enter new label: </source>
        <translation>Neue Bezeichnung eingeben: </translation>
    </message>
    <message>
        <source>Do you want to reset ALL field labels to their default value?</source>
        <translation>Möchten Sie ALLE Feldbezeichnungen auf ihren Standardwert zurücksetzen?</translation>
    </message>
    <message>
        <source>Cannot save the picture to &quot;%1&quot;.</source>
        <translation>Das Bild kann nicht in „%1“ gespeichert werden.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Save to file...</source>
        <translation>In Datei speichern...</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be read from the phone.</source>
        <translation>Das Bild „%1“ konnte nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; holds no picture that can be read.</source>
        <translation>Die Datei „%1“ enthält kein lesbares Bild.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Delete all items of type &quot;%1&quot;?</source>
        <translation>Alle Einträge des Typs „%1“ löschen?</translation>
    </message>
    <message>
        <source>Delete current item?</source>
        <translation>Aktuellen Eintrag löschen?</translation>
    </message>
    <message>
        <source>Default &amp;E-mail address</source>
        <translation>Standard-&amp;E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Default &amp;Video call number</source>
        <translation>Standardnummer für &amp;Videoanrufe</translation>
    </message>
    <message>
        <source>Default &amp;Internet call number</source>
        <translation>Standardnummer für &amp;Internetanrufe</translation>
    </message>
    <message>
        <source>Default &amp;Call number</source>
        <translation>Standardnummer für &amp;Anrufe</translation>
    </message>
    <message>
        <source>Default &amp;SMS number</source>
        <translation>Standardnummer für &amp;SMS</translation>
    </message>
    <message>
        <source>Default &amp;MMS number</source>
        <translation>Standardnummer für &amp;MMS</translation>
    </message>
    <message>
        <source>Default &amp;Push to talk</source>
        <translation>Standard für &amp;Push-to-Talk</translation>
    </message>
    <message>
        <source>First Middle Last</source>
        <translation>Vorname Zweiter Vorname Nachname</translation>
    </message>
    <message>
        <source>Last First Middle</source>
        <translation>Nachname Vorname Zweiter Vorname</translation>
    </message>
    <message>
        <source>Last, First Middle</source>
        <translation>Nachname, Vorname Zweiter Vorname</translation>
    </message>
    <message>
        <source>Custom format...</source>
        <translation>Eigenes Format...</translation>
    </message>
    <message>
        <source>Custom Full Name format</source>
        <translation>Eigenes Format des vollständigen Namens</translation>
    </message>
    <message>
        <source>Enter custom Full Name format:</source>
        <translation>Eigenes Format des vollständigen Namens eingeben:</translation>
    </message>
    <message>
        <source>Invalid Full Name format. Format string MUST contain &quot;%First&quot;, &quot;%Last&quot; and &quot;%Middle&quot; parameters (without quotes)</source>
        <translation>Ungültiges Format des vollständigen Namens. Das Format MUSS die Parameter &quot;%First&quot;, &quot;%Last&quot; und &quot;%Middle&quot; enthalten (ohne Anführungszeichen)</translation>
    </message>
</context>
<context>
    <name>FileSizeText</name>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
</context>
<context>
    <name>PhoneFind</name>
    <message>
        <source>The version %1 of ZDLAgent.SIS is incompatible with the %2 version of Zandrel for Symbian OS phones. Please use ZDLAgent.SIS from Zandrel %3 installation</source>
        <translation>Die Version %1 von ZDLAgent.SIS passt nicht zur Version %2 von Zandrel für Symbian-OS-Telefone. Bitte verwenden Sie ZDLAgent.SIS aus der Installation von Zandrel %3</translation>
    </message>
    <message>
        <source>Start Bluetooth connection in the ZDL Agent, then press Yes</source>
        <translation>Starten Sie die Bluetooth-Verbindung im ZDL Agent und klicken Sie dann auf „Ja“</translation>
    </message>
</context>
<context>
    <name>PictureUtils</name>
    <message>
        <source>bit</source>
        <translation>Bit</translation>
    </message>
</context>
<context>
    <name>T7650AppMan</name>
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Rom</source>
        <translation>ROM</translation>
    </message>
    <message>
        <source>[%1 of %2 ]</source>
        <translation>[%1 von %2 ]</translation>
    </message>
</context>
<context>
    <name>T7650Messages</name>
    <message>
        <source>folder &quot;%1&quot; lists &quot;%2&quot;, which contains it.</source>
        <translation>Ordner &quot;%1&quot; führt &quot;%2&quot; auf, der ihn selbst enthält.</translation>
    </message>
    <message>
        <source>the folders are nested more than %1 levels deep.</source>
        <translation>die Ordner sind mehr als %1 Ebenen tief verschachtelt.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Outbox</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Entwürfe</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>My folders</source>
        <translation>Eigene Ordner</translation>
    </message>
</context>
<context>
    <name>T7650Phonebook</name>
    <message>
        <source>Error accessing entry</source>
        <translation>Fehler beim Zugriff auf den Eintrag</translation>
    </message>
    <message>
        <source>Can't read phonebook memory parameters</source>
        <translation>Die Speicherparameter des Telefonbuchs können nicht gelesen werden</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Can't write phonebook now</source>
        <translation>Das Telefonbuch kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can't delete from phonebook now</source>
        <translation>Aus dem Telefonbuch kann jetzt nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Can't read phonebook now</source>
        <translation>Das Telefonbuch kann jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>No memory available</source>
        <translation>Kein Speicher verfügbar</translation>
    </message>
    <message>
        <source>Process was interrupted by user</source>
        <translation>Der Vorgang wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Delete operation cancelled by user</source>
        <translation>Das Löschen wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Error opening contacts database</source>
        <translation>Fehler beim Öffnen der Kontaktdatenbank</translation>
    </message>
    <message>
        <source>Error reading caller groups</source>
        <translation>Fehler beim Lesen der Anrufergruppen</translation>
    </message>
    <message>
        <source>Error reading caller group name</source>
        <translation>Fehler beim Lesen des Namens der Anrufergruppe</translation>
    </message>
    <message>
        <source>Error writing caller group name</source>
        <translation>Fehler beim Schreiben des Namens der Anrufergruppe</translation>
    </message>
    <message>
        <source>Error creating caller group</source>
        <translation>Fehler beim Anlegen der Anrufergruppe</translation>
    </message>
    <message>
        <source>Error reading speed dial</source>
        <translation>Fehler beim Lesen der Kurzwahl</translation>
    </message>
    <message>
        <source>Error writing speed dial</source>
        <translation>Fehler beim Schreiben der Kurzwahl</translation>
    </message>
    <message>
        <source>Error deleting speed dial</source>
        <translation>Fehler beim Löschen der Kurzwahl</translation>
    </message>
    <message>
        <source>Error reading contact</source>
        <translation>Fehler beim Lesen des Kontakts</translation>
    </message>
    <message>
        <source>Error creating contact</source>
        <translation>Fehler beim Anlegen des Kontakts</translation>
    </message>
    <message>
        <source>Error modifying contact</source>
        <translation>Fehler beim Ändern des Kontakts</translation>
    </message>
    <message>
        <source>Error saving contact</source>
        <translation>Fehler beim Speichern des Kontakts</translation>
    </message>
    <message>
        <source>Error removing contact from caller group</source>
        <translation>Fehler beim Entfernen des Kontakts aus der Anrufergruppe</translation>
    </message>
    <message>
        <source>Error adding contact to caller group</source>
        <translation>Fehler beim Hinzufügen des Kontakts zur Anrufergruppe</translation>
    </message>
    <message>
        <source>Error reading contacts list</source>
        <translation>Fehler beim Lesen der Kontaktliste</translation>
    </message>
    <message>
        <source>Error deleting contact</source>
        <translation>Fehler beim Löschen des Kontakts</translation>
    </message>
</context>
<context>
    <name>TNokiaProfiles</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Lautlos</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Outdoor</source>
        <translation>Draußen</translation>
    </message>
    <message>
        <source>Pager</source>
        <translation>Pager</translation>
    </message>
</context>
<context>
    <name>TSymbianPhone</name>
    <message>
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Assorted</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <source>Deleted items</source>
        <translation>Gelöschte Objekte</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>All day event</source>
        <translation>Ganztägiges Ereignis</translation>
    </message>
    <message>
        <source>To-Do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>High priority</source>
        <translation>Hohe Priorität</translation>
    </message>
    <message>
        <source>Normal priority</source>
        <translation>Normale Priorität</translation>
    </message>
    <message>
        <source>Low priority</source>
        <translation>Niedrige Priorität</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Melodies and Sounds</source>
        <translation>Melodien und Klänge</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Deleted Items</source>
        <translation>Gelöschte Objekte</translation>
    </message>
    <message>
        <source>Log records</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Application manager</source>
        <translation>Programmverwaltung</translation>
    </message>
    <message>
        <source>Local Disk (%1)</source>
        <translation>Lokaler Datenträger (%1)</translation>
    </message>
    <message>
        <source>Flash Disk (%1)</source>
        <translation>Flash-Datenträger (%1)</translation>
    </message>
    <message>
        <source>ROM Disk (%1)</source>
        <translation>ROM-Datenträger (%1)</translation>
    </message>
</context>
<context>
    <name>TSymbianPhoneList</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>TCalendarForm</name>
    <message>
        <source>The calendar keeps new and changed entries on this computer: it never writes them to the phone.</source>
        <translation>Der Kalender behält neue und geänderte Einträge auf diesem Computer: Er schreibt sie nie auf das Telefon.</translation>
    </message>
    <message>
        <source>To-dos are written to the phone by the To-Do list window, on phones that keep them apart from the calendar.</source>
        <translation>Aufgaben schreibt das Fenster der Aufgabenliste auf das Telefon, bei Telefonen, die sie getrennt vom Kalender führen.</translation>
    </message>
    <message>
        <source>Import events from Lotus Notes for next 30 days</source>
        <translation>Termine der nächsten 30 Tage aus Lotus Notes importieren</translation>
    </message>
    <message>
        <source>Add entry</source>
        <translation>Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Calendar entries</source>
        <translation>Kalendereinträge</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Show entries</source>
        <translation>Einträge anzeigen</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
</context>
<context>
    <name>TReportModule</name>
    <message>
        <source>Monthly calendar</source>
        <translation>Monatskalender</translation>
    </message>
</context>
<context>
    <name>TEditEntryForm</name>
    <message>
        <source>New event: %1 (this phone has no %2 entries)</source>
        <translation>Neuer Eintrag: %1 (dieses Telefon kennt keine Einträge vom Typ %2)</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>All day event</source>
        <translation>Ganztägiges Ereignis</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
</context>
<context>
    <name>PhoneErrorTexts</name>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>General error</source>
        <translation>Allgemeiner Fehler</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>Bad argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Loss of precision</source>
        <translation>Genauigkeitsverlust</translation>
    </message>
    <message>
        <source>Bad handle</source>
        <translation>Ungültiges Handle</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Underflow</source>
        <translation>Unterlauf</translation>
    </message>
    <message>
        <source>Already exists</source>
        <translation>Existiert bereits</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Thread died</source>
        <translation>Thread beendet</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In Gebrauch</translation>
    </message>
    <message>
        <source>Server terminated</source>
        <translation>Server beendet</translation>
    </message>
    <message>
        <source>Server busy</source>
        <translation>Server ausgelastet</translation>
    </message>
    <message>
        <source>Completion error</source>
        <translation>Abschlussfehler</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Nicht bereit</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Corrupt</source>
        <translation>Beschädigt</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>Write failed</source>
        <translation>Schreiben fehlgeschlagen</translation>
    </message>
    <message>
        <source>Dismounted</source>
        <translation>Nicht eingebunden</translation>
    </message>
    <message>
        <source>End of file</source>
        <translation>Dateiende</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Bad driver</source>
        <translation>Ungültiger Treiber</translation>
    </message>
    <message>
        <source>Bad name</source>
        <translation>Ungültiger Name</translation>
    </message>
    <message>
        <source>Line failure</source>
        <translation>Leitungsfehler</translation>
    </message>
    <message>
        <source>Frame error</source>
        <translation>Rahmenfehler</translation>
    </message>
    <message>
        <source>Line overrun</source>
        <translation>Leitungsüberlauf</translation>
    </message>
    <message>
        <source>Parity error</source>
        <translation>Paritätsfehler</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Could not connect</source>
        <translation>Verbindung nicht möglich</translation>
    </message>
    <message>
        <source>Could not disconnect</source>
        <translation>Trennen nicht möglich</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Bad library entry point</source>
        <translation>Ungültiger Bibliothekseinsprung</translation>
    </message>
    <message>
        <source>Bad descriptor</source>
        <translation>Ungültiger Deskriptor</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>Too big</source>
        <translation>Zu groß</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division durch null</translation>
    </message>
    <message>
        <source>Bad power</source>
        <translation>Unzureichende Stromversorgung</translation>
    </message>
    <message>
        <source>Directory full</source>
        <translation>Verzeichnis voll</translation>
    </message>
    <message>
        <source>Hardware not available</source>
        <translation>Hardware nicht verfügbar</translation>
    </message>
    <message>
        <source>Session closed</source>
        <translation>Sitzung geschlossen</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Berechtigung verweigert</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1 (phone error %2)</source>
        <translation>%1 (Telefonfehler %2)</translation>
    </message>
</context>
<context>
    <name>TReportModule</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>File exists: </source>
        <translation>Die Datei ist vorhanden: </translation>
    </message>
    <message>
        <source>Do you wish to overwrite it?</source>
        <translation>Möchten Sie sie überschreiben?</translation>
    </message>
</context>
<context>
    <name>TSymbianCalendar</name>
    <message>
        <source>This is not a calendar file.</source>
        <translation>Dies ist keine Kalenderdatei.</translation>
    </message>
    <message>
        <source>The calendar file holds no events.</source>
        <translation>Die Kalenderdatei enthält keine Termine.</translation>
    </message>
    <message>
        <source>The file ends after %1 of its %2 events; it may have been cut short.</source>
        <translation>Die Datei endet nach %1 ihrer %2 Termine; sie wurde vielleicht abgeschnitten.</translation>
    </message>
</context>
<context>
    <name>TPBImportCSVForm</name>
    <message>
        <source>Reading the rows of the file...</source>
        <translation>Die Zeilen der Datei werden gelesen...</translation>
    </message>
    <message>
        <source>%1 lines (the first is line %2) are not UTF-8 and were read as Windows-1252</source>
        <translation>%1 Zeilen (die erste ist Zeile %2) sind kein UTF-8 und wurden als Windows-1252 gelesen</translation>
    </message>
    <message>
        <source>%1 entries had more fields than a contact can hold: each kept its first %2 fields</source>
        <translation>%1 Einträge hatten mehr Felder, als ein Kontakt aufnehmen kann: Jeder behielt seine ersten %2 Felder</translation>
    </message>
</context>
<context>
    <name>TMessagesForm</name>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Message list</source>
        <translation>Nachrichtenliste</translation>
    </message>
    <message>
        <source>Message folders</source>
        <translation>Nachrichtenordner</translation>
    </message>
    <message>
        <source>New message</source>
        <translation>Neue Nachricht</translation>
    </message>
    <message>
        <source>Save messages</source>
        <translation>Nachrichten speichern</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
</context>
<context>
    <name>TGalleryForm</name>
    <message>
        <source>File commands</source>
        <translation>Dateibefehle</translation>
    </message>
    <message>
        <source>Add to</source>
        <translation>Hinzufügen zu</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>TGalleryPreviewPanel</name>
    <message>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
</context>
<context>
    <name>RC6</name>
    <message>
        <source>The cipher module zandrel_cipher could not be loaded:%1</source>
        <translation>Das Verschlüsselungsmodul zandrel_cipher konnte nicht geladen werden:%1</translation>
    </message>
</context>
<context>
    <name>WebGet</name>
    <message>
        <source>The web module zandrel_web could not be loaded:%1</source>
        <translation>Das Webmodul zandrel_web konnte nicht geladen werden:%1</translation>
    </message>
</context>
<context>
    <name>PagePrinting</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The printing module zandrel_print could not be loaded:%1
Nothing was printed; the report can still be saved as a file.</source>
        <translation>Das Druckmodul zandrel_print konnte nicht geladen werden:%1
Es wurde nichts gedruckt; der Bericht lässt sich weiterhin als Datei speichern.</translation>
    </message>
</context>
</TS>
