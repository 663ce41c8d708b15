<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutTexts</name>
    <message>
        <source>for Symbian OS smartphones</source>
        <translation>für Symbian-OS-Smartphones</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Copyright © %1. All rights reserved.</source>
        <translation>Copyright © %1. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>This program is protected by copyright law and international treaties. Unauthorized reproduction or distribution of this program, or any portion of it, may result in severe civil and criminal penalties.</source>
        <translation>Dieses Programm ist durch Urheberrechtsgesetze und internationale Verträge geschützt. Unerlaubte Vervielfältigung oder Verbreitung dieses Programms oder eines Teils davon kann schwere zivil- und strafrechtliche Folgen nach sich ziehen.</translation>
    </message>
</context>
<context>
    <name>Applications</name>
    <message>
        <source>not an applications file</source>
        <translation>keine Anwendungsdatei</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the applications were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Anwendungen wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>BackupFile</name>
    <message>
        <source>%1 could not be backed up: it was never read from the phone, and no earlier read of it is kept. Please read the phone&apos;s data first.</source>
        <translation>%1 konnte nicht gesichert werden: Die Daten wurden nie vom Telefon gelesen, und es ist kein früherer Lesevorgang gespeichert. Bitte lesen Sie zuerst die Daten des Telefons.</translation>
    </message>
    <message>
        <source>%1 could not be backed up: %2</source>
        <translation>%1 konnte nicht gesichert werden: %2</translation>
    </message>
    <message>
        <source>&quot;Backup.ini&quot; could not be written.</source>
        <translation>„Backup.ini“ konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Can not compress files</source>
        <translation>Dateien können nicht komprimiert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written.</source>
        <translation>„%1“ konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The phone has no contacts.</source>
        <translation>Das Telefon hat keine Kontakte.</translation>
    </message>
    <message>
        <source>The phone has no calendar.</source>
        <translation>Das Telefon hat keinen Kalender.</translation>
    </message>
    <message>
        <source>The phone has no to-do list.</source>
        <translation>Das Telefon hat keine Aufgabenliste.</translation>
    </message>
    <message>
        <source>The phone has no profiles.</source>
        <translation>Das Telefon hat keine Profile.</translation>
    </message>
    <message>
        <source>A backup does not hold this section.</source>
        <translation>Eine Sicherung enthält diesen Bereich nicht.</translation>
    </message>
    <message>
        <source>No phone to back up.</source>
        <translation>Kein Telefon zum Sichern.</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be made: %2</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The backup could not be written to the folder &quot;%1&quot;: %2</source>
        <translation>Die Sicherung konnte nicht in den Ordner „%1“ geschrieben werden: %2</translation>
    </message>
    <message>
        <source>RC6: Key must be between 1 and 156 bytes</source>
        <translation>RC6: Der Schlüssel muss zwischen 1 und 156 Bytes lang sein</translation>
    </message>
</context>
<context>
    <name>BackupHistory</name>
    <message>
        <source>It is larger than a backup history can be.</source>
        <translation>Sie ist größer, als ein Sicherungsverlauf sein kann.</translation>
    </message>
    <message>
        <source>A record is damaged or cut short.</source>
        <translation>Ein Datensatz ist beschädigt oder abgeschnitten.</translation>
    </message>
    <message>
        <source>The backup history &quot;%1&quot; could not be read whole: %2</source>
        <translation>Der Sicherungsverlauf „%1“ konnte nicht vollständig gelesen werden: %2</translation>
    </message>
    <message>
        <source>The backup history &quot;%1&quot; could not be read whole and was kept as &quot;%2&quot;: %3</source>
        <translation>Der Sicherungsverlauf „%1“ konnte nicht vollständig gelesen werden und wurde als „%2“ aufbewahrt: %3</translation>
    </message>
    <message>
        <source>The backup history &quot;%1&quot; could not be read whole and is kept; it was not saved.</source>
        <translation>Der Sicherungsverlauf „%1“ konnte nicht vollständig gelesen werden und bleibt erhalten; er wurde nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>Cabinet</name>
    <message>
        <source>Failure opening file to be stored in cabinet</source>
        <translation>Fehler beim Öffnen einer Datei, die in das CAB-Archiv aufgenommen werden soll</translation>
    </message>
    <message>
        <source>Failure reading file to be stored in cabinet</source>
        <translation>Fehler beim Lesen einer Datei, die in das CAB-Archiv aufgenommen werden soll</translation>
    </message>
    <message>
        <source>Insufficient memory in FCI</source>
        <translation>Nicht genügend Speicher zum Packen des CAB-Archivs</translation>
    </message>
    <message>
        <source>Could not create a temporary file</source>
        <translation>Eine temporäre Datei konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Could not create cabinet file</source>
        <translation>Die CAB-Datei konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot open the cabinet &quot;%1&quot;: %2</source>
        <translation>Das CAB-Archiv „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no readable cabinet: %2</source>
        <translation>„%1“ ist kein lesbares CAB-Archiv: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a link; nothing is extracted through it</source>
        <translation>„%1“ ist eine Verknüpfung; durch sie wird nichts entpackt</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a file, not a folder</source>
        <translation>„%1“ ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; holds the unsafe name &quot;%2&quot;; nothing was extracted</source>
        <translation>Das CAB-Archiv „%1“ enthält den unsicheren Namen „%2“; es wurde nichts entpackt</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; would unpack to %2 MB, more than the %3 MB a cabinet of its size may hold; nothing was extracted</source>
        <translation>Das CAB-Archiv „%1“ würde %2 MB ergeben, mehr als die %3 MB, die ein CAB-Archiv seiner Größe enthalten darf; es wurde nichts entpackt</translation>
    </message>
    <message>
        <source>Cannot create a working folder in &quot;%1&quot;</source>
        <translation>In „%1“ kann kein Arbeitsordner angelegt werden</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; is damaged: %2</source>
        <translation>Das CAB-Archiv „%1“ ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The cabinet &quot;%1&quot; could not be extracted: %2</source>
        <translation>Das CAB-Archiv „%1“ konnte nicht entpackt werden: %2</translation>
    </message>
    <message>
        <source>%1: the folder does not exist</source>
        <translation>%1: Der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>LZX folders are read but not written</source>
        <translation>LZX-Ordner werden gelesen, aber nicht geschrieben</translation>
    </message>
    <message>
        <source>%1 is larger than a cabinet can hold</source>
        <translation>%1 ist größer, als ein CAB-Archiv fassen kann</translation>
    </message>
    <message>
        <source>The files are larger than one cabinet can hold</source>
        <translation>Die Dateien sind größer, als ein CAB-Archiv fassen kann</translation>
    </message>
</context>
<context>
    <name>CacheFile</name>
    <message>
        <source>The text of the cache file ended before its size</source>
        <translation>Der Text der Cache-Datei endete vor seiner angegebenen Größe</translation>
    </message>
    <message>
        <source>The text of the cache file cannot be read again</source>
        <translation>Der Text der Cache-Datei kann nicht erneut gelesen werden</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; is larger than a cache file can be</source>
        <translation>Die Datei „%1“ ist größer, als eine Cache-Datei sein kann</translation>
    </message>
    <message>
        <source>Cannot write the cache file. %1</source>
        <translation>Die Cache-Datei kann nicht geschrieben werden. %1</translation>
    </message>
    <message>
        <source>The file could not be written</source>
        <translation>Die Datei konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>CallsLog</name>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>damaged or cut short</source>
        <translation>beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the call log was not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; das Anrufprotokoll wurde nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>CallsLogTexts</name>
    <message>
        <source>%1 day(s)</source>
        <translation>%1 Tag(e)</translation>
    </message>
    <message>
        <source>%1 day(s) </source>
        <translation>%1 Tag(e) </translation>
    </message>
    <message>
        <source>%1 month(s) </source>
        <translation>%1 Monat(e) </translation>
    </message>
    <message>
        <source>%1 year(s) </source>
        <translation>%1 Jahr(e) </translation>
    </message>
</context>
<context>
    <name>CommPort</name>
    <message>
        <source>Unable to open com port: </source>
        <translation>Die serielle Schnittstelle kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>Unable to set com state: </source>
        <translation>Die Einstellungen der seriellen Schnittstelle können nicht gesetzt werden: </translation>
    </message>
</context>
<context>
    <name>CompressErrors</name>
    <message>
        <source>Source too large for a compressed archive</source>
        <translation>Die Quelle ist zu groß für ein komprimiertes Archiv</translation>
    </message>
    <message>
        <source>Could not compress data, will store instead</source>
        <translation>Die Daten konnten nicht komprimiert werden und werden stattdessen unkomprimiert gespeichert</translation>
    </message>
    <message>
        <source>Unrecognized compression method: &quot;%1&quot; in header</source>
        <translation>Unbekanntes Komprimierungsverfahren „%1“ im Kopf</translation>
    </message>
    <message>
        <source>Expand can&apos;t handle caMulti archive type in compressed header</source>
        <translation>Der Archivtyp caMulti im komprimierten Kopf kann nicht entpackt werden</translation>
    </message>
    <message>
        <source>Bad checksum during expansion -- data may be invalid</source>
        <translation>Falsche Prüfsumme beim Entpacken – die Daten sind möglicherweise ungültig</translation>
    </message>
    <message>
        <source>Archive claims %1 bytes, more than the %2 bytes it may expand to</source>
        <translation>Das Archiv gibt %1 Bytes an, mehr als die %2 Bytes, auf die es sich entpacken darf</translation>
    </message>
    <message>
        <source>File locked -- valid key required</source>
        <translation>Datei gesperrt – ein gültiger Schlüssel ist nötig</translation>
    </message>
    <message>
        <source>Bad decode table in archive!</source>
        <translation>Fehlerhafte Dekodiertabelle im Archiv!</translation>
    </message>
    <message>
        <source>Compressed data ended early</source>
        <translation>Die komprimierten Daten endeten vorzeitig</translation>
    </message>
    <message>
        <source>The text to compress ended before its size</source>
        <translation>Der zu komprimierende Text endete vor seiner angegebenen Größe</translation>
    </message>
</context>
<context>
    <name>CrashReportData</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Please check the disk is not full and you have write privileges for this directory.</source>
        <translation>Bitte prüfen Sie, ob der Datenträger voll ist und ob Sie in diesem Ordner Schreibrechte haben.</translation>
    </message>
</context>
<context>
    <name>DesktopApplications</name>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>Die Anwendung „%1“ ist nicht installiert.</translation>
    </message>
    <message>
        <source>The application did not start.</source>
        <translation>Die Anwendung wurde nicht gestartet.</translation>
    </message>
</context>
<context>
    <name>DesktopCalendar</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>There is no calendar folder to save to</source>
        <translation>Es gibt keinen Kalenderordner zum Speichern</translation>
    </message>
    <message>
        <source>The folder is not one of the calendar folders</source>
        <translation>Der Ordner ist keiner der Kalenderordner</translation>
    </message>
    <message>
        <source>The item has not been saved</source>
        <translation>Das Element wurde nicht gespeichert</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot move %1: %2</source>
        <translation>%1 kann nicht verschoben werden: %2</translation>
    </message>
    <message>
        <source>%1 was skipped: its components nest deeper than the %2 levels a calendar file may have</source>
        <translation>%1 wurde übersprungen: Ihre Bestandteile sind tiefer verschachtelt als die %2 Ebenen, die eine Kalenderdatei haben darf</translation>
    </message>
    <message>
        <source>%1 holds %2 calendars one after the other; only the items of the first were read</source>
        <translation>%1 enthält %2 Kalender hintereinander; nur die Elemente des ersten wurden gelesen</translation>
    </message>
    <message>
        <source>%1 was skipped. %2</source>
        <translation>%1 wurde übersprungen. %2</translation>
    </message>
    <message>
        <source>The reading of %1 was cancelled</source>
        <translation>Das Lesen von %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>The file&apos;s components nest deeper than %1 levels</source>
        <translation>Die Bestandteile der Datei sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>The file holds more than the %1 lines a calendar file may have</source>
        <translation>Die Datei enthält mehr als die %1 Zeilen, die eine Kalenderdatei haben darf</translation>
    </message>
    <message>
        <source>The file holds an item of more than the %1 lines a calendar item may have</source>
        <translation>Die Datei enthält ein Element mit mehr als den %1 Zeilen, die ein Kalenderelement haben darf</translation>
    </message>
    <message>
        <source>The file holds more than the %1 lines a calendar may have outside its items</source>
        <translation>Die Datei enthält mehr als die %1 Zeilen, die ein Kalender außerhalb seiner Elemente haben darf</translation>
    </message>
    <message>
        <source>The file is not a text file</source>
        <translation>Die Datei ist keine Textdatei</translation>
    </message>
    <message>
        <source>The file holds no iCalendar object</source>
        <translation>Die Datei enthält kein iCalendar-Objekt</translation>
    </message>
    <message>
        <source>The file holds no appointment, task or journal entry</source>
        <translation>Die Datei enthält keinen Termin, keine Aufgabe und keinen Journaleintrag</translation>
    </message>
    <message>
        <source>The file&apos;s time zone &quot;%1&quot; changes more often than the %2 times a zone may</source>
        <translation>Die Zeitzone „%1“ der Datei wechselt öfter als die %2 Male, die eine Zone darf</translation>
    </message>
</context>
<context>
    <name>DesktopContacts</name>
    <message>
        <source>The contacts folder %1 cannot be used</source>
        <translation>Der Kontaktordner %1 kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 is not a vCard file</source>
        <translation>%1 ist keine vCard-Datei</translation>
    </message>
    <message>
        <source>The address book is not open</source>
        <translation>Das Adressbuch ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Cannot write the address book&apos;s files: %1</source>
        <translation>Die Dateien des Adressbuchs können nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>No vCard was found in %1</source>
        <translation>In %1 wurde keine vCard gefunden</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>There is no contacts folder to save to</source>
        <translation>Es gibt keinen Kontaktordner zum Speichern</translation>
    </message>
    <message>
        <source>The folder is not one of the contacts folders</source>
        <translation>Der Ordner ist keiner der Kontaktordner</translation>
    </message>
    <message>
        <source>The contact has not been saved</source>
        <translation>Der Kontakt wurde nicht gespeichert</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 existiert bereits</translation>
    </message>
    <message>
        <source>Cannot move %1: %2</source>
        <translation>%1 kann nicht verschoben werden: %2</translation>
    </message>
</context>
<context>
    <name>DesktopFiles</name>
    <message>
        <source>&quot;%1&quot; is not a regular file.</source>
        <translation>„%1“ ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>%1 was skipped: it is not a regular file</source>
        <translation>%1 wurde übersprungen: Es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 was skipped: at %2 MB it is larger than the %3 MB an exchange file may be</source>
        <translation>%1 wurde übersprungen: Mit %2 MB ist die Datei größer als die %3 MB, die eine Abgleichsdatei haben darf</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. It is larger than the %2 bytes such a file may hold.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. Sie ist größer als die %2 Bytes, die eine solche Datei enthalten darf.</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>It could not be opened.</source>
        <translation>Sie konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>DesktopHandoff</name>
    <message>
        <source>not a valid web address</source>
        <translation>keine gültige Webadresse</translation>
    </message>
    <message>
        <source>not an absolute path</source>
        <translation>kein absoluter Pfad</translation>
    </message>
    <message>
        <source>not an existing file</source>
        <translation>keine vorhandene Datei</translation>
    </message>
    <message>
        <source>the file holds %1, not a picture, sound or video</source>
        <translation>die Datei enthält %1, kein Bild, keinen Klang und kein Video</translation>
    </message>
    <message>
        <source>the file&apos;s name makes it %1</source>
        <translation>der Name der Datei macht sie zu %1</translation>
    </message>
    <message>
        <source>neither a web address nor an absolute path</source>
        <translation>weder eine Webadresse noch ein absoluter Pfad</translation>
    </message>
    <message>
        <source>not a local file address</source>
        <translation>keine lokale Dateiadresse</translation>
    </message>
    <message>
        <source>not an existing file given by its absolute path</source>
        <translation>keine vorhandene, mit absolutem Pfad angegebene Datei</translation>
    </message>
    <message>
        <source>not a report output&apos;s file type</source>
        <translation>kein Dateityp einer Berichtsausgabe</translation>
    </message>
</context>
<context>
    <name>DisplayTexts</name>
    <message>
        <source>WinSock is not installed</source>
        <translation>WinSock ist nicht installiert</translation>
    </message>
    <message>
        <source>IrDA stack is not installed</source>
        <translation>Der IrDA-Stack ist nicht installiert</translation>
    </message>
    <message>
        <source>No IrDA devices found</source>
        <translation>Keine IrDA-Geräte gefunden</translation>
    </message>
    <message>
        <source>Error connecting to IrDA device</source>
        <translation>Fehler beim Verbinden mit dem IrDA-Gerät</translation>
    </message>
    <message>
        <source>DLR-3 device not found</source>
        <translation>DLR-3-Gerät nicht gefunden</translation>
    </message>
    <message>
        <source>Port is busy</source>
        <translation>Der Anschluss ist belegt</translation>
    </message>
    <message>
        <source>No such port found</source>
        <translation>Kein solcher Anschluss gefunden</translation>
    </message>
    <message>
        <source>Phone is not found</source>
        <translation>Telefon nicht gefunden</translation>
    </message>
    <message>
        <source>No data exchange</source>
        <translation>Kein Datenaustausch</translation>
    </message>
    <message>
        <source>Cannot open port</source>
        <translation>Der Anschluss kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>FastExportFunctions</name>
    <message>
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Remote party</source>
        <translation>Gegenstelle</translation>
    </message>
    <message>
        <source>Event information</source>
        <translation>Ereignisinformationen</translation>
    </message>
    <message>
        <source>Event date / time</source>
        <translation>Datum / Uhrzeit des Ereignisses</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Report is empty because phonebook has no entries assigned to events in log</source>
        <translation>Der Bericht ist leer, weil im Telefonbuch keine Einträge den Ereignissen im Protokoll zugeordnet sind</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>HasAlarm</source>
        <translation>Mit Erinnerung</translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation>Erinnerungszeit</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Anfangszeit</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Path and file name</source>
        <translation>Pfad und Dateiname</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Contact info</source>
        <translation>Kontaktdaten</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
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
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ring type</source>
        <translation>Klingelart</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Ring tone</source>
        <translation>Klingelton</translation>
    </message>
    <message>
        <source>Message alert tone</source>
        <translation>Nachrichtensignal</translation>
    </message>
    <message>
        <source>Chat alert tone</source>
        <translation>Chat-Signal</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Voice call</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Task event</source>
        <translation>Aufgabenereignis</translation>
    </message>
    <message>
        <source>GPRS/EDGE</source>
        <translation>GPRS/EDGE</translation>
    </message>
    <message>
        <source>Roaming call</source>
        <translation>Roaming-Anruf</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Verpasst</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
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
    <message>
        <source>Java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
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
        <source>Upon Request</source>
        <translation>Auf Anforderung</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation>Geplant</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>Suspended</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Not applicable</source>
        <translation>Nicht zutreffend</translation>
    </message>
    <message>
        <source>Ringing</source>
        <translation>Klingeln</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ansteigend</translation>
    </message>
    <message>
        <source>Ring once</source>
        <translation>Einmal klingeln</translation>
    </message>
    <message>
        <source>Beep once</source>
        <translation>Einmal piepen</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Lautlos</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Festgelegt</translation>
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
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>To-Do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Tarnel report</source>
        <translation>Tarnel-Bericht</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>%1 day(s)</source>
        <translation>%1 Tag(e)</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>No recurrence</source>
        <translation>Keine Wiederholung</translation>
    </message>
    <message>
        <source>Daily. Every %1 day(s).</source>
        <translation>Täglich. Alle %1 Tag(e).</translation>
    </message>
    <message>
        <source>Weekly. Every %1 week(s).</source>
        <translation>Wöchentlich. Alle %1 Woche(n).</translation>
    </message>
    <message>
        <source>Monthly. Every %1 month(s).</source>
        <translation>Monatlich. Alle %1 Monat(e).</translation>
    </message>
    <message>
        <source>Yearly. Every %1 year(s).</source>
        <translation>Jährlich. Alle %1 Jahr(e).</translation>
    </message>
    <message>
        <source>Unknown recurrence</source>
        <translation>Unbekannte Wiederholung</translation>
    </message>
    <message>
        <source>Repeat forever</source>
        <translation>Endlos wiederholen</translation>
    </message>
    <message>
        <source>Traffic in: %1, out: %2</source>
        <translation>Datenverkehr ein: %1, aus: %2</translation>
    </message>
</context>
<context>
    <name>FieldLabels</name>
    <message>
        <source>Assistant name</source>
        <translation>Name des Assistenten</translation>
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
        <source>Telephone (business)</source>
        <translation>Telefon (geschäftlich)</translation>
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
        <source>Fax (business)</source>
        <translation>Fax (geschäftlich)</translation>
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
        <source>E-mail (home)</source>
        <translation>E-Mail (privat)</translation>
    </message>
    <message>
        <source>E-mail (business)</source>
        <translation>E-Mail (geschäftlich)</translation>
    </message>
    <message>
        <source>URL address</source>
        <translation>URL-Adresse</translation>
    </message>
    <message>
        <source>URL add. (home)</source>
        <translation>URL-Adr. (privat)</translation>
    </message>
    <message>
        <source>URL add. (business)</source>
        <translation>URL-Adr. (geschäftl.)</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Job title</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>DTMF</source>
        <translation>DTMF</translation>
    </message>
    <message>
        <source>P.O. Box</source>
        <translation>Postfach</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Adresszusatz</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>Postal/ZIP code</source>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>State/Province</source>
        <translation>Bundesland/Kanton</translation>
    </message>
    <message>
        <source>Country/Region</source>
        <translation>Land/Region</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address (home)</source>
        <translation>Adresse (privat)</translation>
    </message>
    <message>
        <source>Address (business)</source>
        <translation>Adresse (geschäftlich)</translation>
    </message>
    <message>
        <source>Ringing tone</source>
        <translation>Klingelton</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Middle name</source>
        <translation>Zweiter Vorname</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Namenszusatz</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Anrede</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Benutzerkennung</translation>
    </message>
    <message>
        <source>Web Call</source>
        <translation>Web-Anruf</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>Spitzname</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>Video call (home)</source>
        <translation>Videoanruf (privat)</translation>
    </message>
    <message>
        <source>Video call (bus.)</source>
        <translation>Videoanruf (gesch.)</translation>
    </message>
    <message>
        <source>Internet telephone</source>
        <translation>Internettelefon</translation>
    </message>
    <message>
        <source>Internet telephone (home)</source>
        <translation>Internettelefon (privat)</translation>
    </message>
    <message>
        <source>Internet telephone (bus.)</source>
        <translation>Internettelefon (gesch.)</translation>
    </message>
    <message>
        <source>Push to talk</source>
        <translation>Push-to-Talk</translation>
    </message>
    <message>
        <source>Share view</source>
        <translation>Bildfreigabe</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Spouse</source>
        <translation>Ehepartner</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>Kinder</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>Assistant phone</source>
        <translation>Telefon des Assistenten</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Car phone</source>
        <translation>Autotelefon</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>&quot;%1&quot; is larger than a file listing can be and could not be set aside; it is kept, and the file listing was not saved.</source>
        <translation>„%1“ ist größer, als eine Dateiliste sein kann, und konnte nicht beiseitegelegt werden; die Datei bleibt erhalten, und die Dateiliste wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>Can&apos;t write the file listing: %1</source>
        <translation>Die Dateiliste kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; is larger than a file listing can be</source>
        <translation>Die Datei „%1“ ist größer, als eine Dateiliste sein kann</translation>
    </message>
    <message>
        <source>%1 local file name(s) outside the folder &quot;%2&quot; refused</source>
        <translation>%1 lokale(r) Dateiname(n) außerhalb des Ordners „%2“ abgelehnt</translation>
    </message>
</context>
<context>
    <name>FileSizeText</name>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Kbytes</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Mbytes</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Gbytes</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>Tbytes</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>Pbytes</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>Ebytes</source>
        <translation>EB</translation>
    </message>
</context>
<context>
    <name>FilesPhoneService</name>
    <message>
        <source>damaged lines, or not a regular file</source>
        <translation>beschädigte Zeilen oder keine reguläre Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the special folders were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die besonderen Ordner wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>&quot;%1&quot; is too large for a settings file</source>
        <translation>„%1“ ist zu groß für eine Einstellungsdatei</translation>
    </message>
    <message>
        <source>It is too large for a settings file.</source>
        <translation>Sie ist zu groß für eine Einstellungsdatei.</translation>
    </message>
    <message>
        <source>It holds bytes no settings file holds.</source>
        <translation>Sie enthält Bytes, die keine Einstellungsdatei enthält.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read: %2</source>
        <translation>„%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; it was not written.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Datei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not read and is left as it is: %2</source>
        <translation>„%1“ wurde nicht gelesen und bleibt, wie sie ist: %2</translation>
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
    <name>Localizer</name>
    <message>
        <source>Cannot load the language file &quot;%1&quot;</source>
        <translation>Die Sprachdatei „%1“ kann nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>LotusCalendar</name>
    <message>
        <source>The Notes calendar cannot be read: %1</source>
        <translation>Der Notes-Kalender kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The appointment &quot;%1&quot; cannot be written to Notes: %2</source>
        <translation>Der Termin „%1“ kann nicht in Notes geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The Notes calendar cannot be saved: %1</source>
        <translation>Der Notes-Kalender kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The Notes calendar views cannot be refreshed: %1</source>
        <translation>Die Ansichten des Notes-Kalenders können nicht aktualisiert werden: %1</translation>
    </message>
    <message>
        <source>The instances of an appointment that could not be written are left in Notes: %1</source>
        <translation>Die Vorkommen eines Termins, der nicht geschrieben werden konnte, bleiben in Notes: %1</translation>
    </message>
</context>
<context>
    <name>MessagesBackup</name>
    <message>
        <source>The phone has no messages.</source>
        <translation>Das Telefon hat keine Nachrichten.</translation>
    </message>
</context>
<context>
    <name>NotesDatabase</name>
    <message>
        <source>a value of the text item &quot;%1&quot; is no text</source>
        <translation>ein Wert des Textelements „%1“ ist kein Text</translation>
    </message>
    <message>
        <source>a value of the integer item &quot;%1&quot; is no 32-bit integer</source>
        <translation>ein Wert des Ganzzahlelements „%1“ ist keine 32-Bit-Ganzzahl</translation>
    </message>
    <message>
        <source>a value of the number item &quot;%1&quot; is no number</source>
        <translation>ein Wert des Zahlelements „%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>a value of the date-time item &quot;%1&quot; is no text</source>
        <translation>ein Wert des Datums- und Zeitelements „%1“ ist kein Text</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the item &quot;%2&quot; is no date-time</source>
        <translation>„%1“ im Element „%2“ ist keine Datums- und Zeitangabe</translation>
    </message>
    <message>
        <source>an item has no name</source>
        <translation>ein Element hat keinen Namen</translation>
    </message>
    <message>
        <source>the item &quot;%1&quot; is of no known type</source>
        <translation>das Element „%1“ hat keinen bekannten Typ</translation>
    </message>
    <message>
        <source>the item &quot;%1&quot; has no value array</source>
        <translation>das Element „%1“ hat keine Werteliste</translation>
    </message>
    <message>
        <source>a document is no object</source>
        <translation>ein Dokument ist kein Objekt</translation>
    </message>
    <message>
        <source>the items of document &quot;%1&quot; are no array</source>
        <translation>die Elemente des Dokuments „%1“ sind keine Liste</translation>
    </message>
    <message>
        <source>it holds no database object</source>
        <translation>sie enthält kein Datenbankobjekt</translation>
    </message>
    <message>
        <source>its views or documents are no array</source>
        <translation>ihre Ansichten oder Dokumente sind keine Liste</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; is damaged: %2</source>
        <translation>Die Notes-Datenbank „%1“ ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; cannot be opened: %2</source>
        <translation>Die Notes-Datenbank „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; is refused: at %2 MB it is larger than the %3 MB a database of this folder may be</source>
        <translation>Die Notes-Datenbank „%1“ wird abgelehnt: Mit %2 MB ist sie größer als die %3 MB, die eine Datenbank dieses Ordners haben darf</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; grew while it was read</source>
        <translation>Die Notes-Datenbank „%1“ ist beim Lesen gewachsen</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; is being saved already</source>
        <translation>Die Notes-Datenbank „%1“ wird bereits gespeichert</translation>
    </message>
    <message>
        <source>The Notes database &quot;%1&quot; cannot be saved: %2</source>
        <translation>Die Notes-Datenbank „%1“ kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Type mismatch in the values of the item &quot;%1&quot;</source>
        <translation>Die Werte des Elements „%1“ haben nicht denselben Typ</translation>
    </message>
    <message>
        <source>The formula &apos;%1&apos; is not one this Notes data folder can search by</source>
        <translation>Nach der Formel „%1“ kann dieser Notes-Datenordner nicht suchen</translation>
    </message>
    <message>
        <source>Unable to find path to server &quot;%1&quot;: a Notes data folder has no network</source>
        <translation>Der Weg zum Server „%1“ wurde nicht gefunden: Ein Notes-Datenordner hat kein Netzwerk</translation>
    </message>
</context>
<context>
    <name>OpenWithDlg</name>
    <message>
        <source>Open with is not available: no application opens &quot;%1&quot; files.</source>
        <translation>„Öffnen mit“ ist nicht verfügbar: Keine Anwendung öffnet „%1“-Dateien.</translation>
    </message>
    <message>
        <source>Open with is not available: %1</source>
        <translation>„Öffnen mit“ ist nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Can&apos;t read file &quot;%1&quot;: it is not there</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden: Sie ist nicht vorhanden</translation>
    </message>
    <message>
        <source>The country codes could not be read: %1</source>
        <translation>Die Ländercodes konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is kept as it is: the country codes could not be read and have not been changed since</source>
        <translation>„%1“ bleibt, wie sie ist: Die Ländercodes konnten nicht gelesen werden und wurden seitdem nicht geändert</translation>
    </message>
    <message>
        <source>No file name for the SMS centre list</source>
        <translation>Kein Dateiname für die Liste der SMS-Zentralen</translation>
    </message>
    <message>
        <source>%1 entries do not fit in the file</source>
        <translation>%1 Einträge passen nicht in die Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is kept as it is: the SMS centre list could not be read and has not been changed since</source>
        <translation>„%1“ bleibt, wie sie ist: Die Liste der SMS-Zentralen konnte nicht gelesen werden und wurde seitdem nicht geändert</translation>
    </message>
</context>
<context>
    <name>PagePrinting</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>%1
Nothing was printed; the report can still be saved as a file.</source>
        <translation>%1
Es wurde nichts gedruckt; der Bericht lässt sich weiterhin als Datei speichern.</translation>
    </message>
</context>
<context>
    <name>PhoneArchive</name>
    <message>
        <source>The phone folder &quot;%1&quot; does not exist</source>
        <translation>Der Telefonordner „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; does not exist</source>
        <translation>Das Archiv „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; is not a regular file</source>
        <translation>Das Archiv „%1“ ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>Cannot create a working folder in &quot;%1&quot;</source>
        <translation>In „%1“ kann kein Arbeitsordner angelegt werden</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; holds no &quot;%2&quot;</source>
        <translation>Das Archiv „%1“ enthält keine „%2“</translation>
    </message>
    <message>
        <source>The archive &quot;%1&quot; cannot be opened: %2</source>
        <translation>Das Archiv „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>No archive is open</source>
        <translation>Es ist kein Archiv geöffnet</translation>
    </message>
    <message>
        <source>The phone %1 is kept already</source>
        <translation>Das Telefon %1 ist bereits gespeichert</translation>
    </message>
    <message>
        <source>Cannot set the phone folder &quot;%1&quot; aside</source>
        <translation>Der Telefonordner „%1“ kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>Cannot move the archive&apos;s files to &quot;%1&quot;</source>
        <translation>Die Dateien des Archivs können nicht nach „%1“ verschoben werden</translation>
    </message>
    <message>
        <source>The phone&apos;s data could not be saved; no archive was written</source>
        <translation>Die Daten des Telefons konnten nicht gespeichert werden; es wurde kein Archiv geschrieben</translation>
    </message>
    <message>
        <source>The phone %1 is kept as it was</source>
        <translation>Das Telefon %1 bleibt, wie es war</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the way of the copy</source>
        <translation>„%1“ steht der Kopie im Weg</translation>
    </message>
    <message>
        <source>The copy &quot;%1&quot; differs from &quot;%2&quot;</source>
        <translation>Die Kopie „%1“ weicht von „%2“ ab</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a link and was not copied</source>
        <translation>„%1“ ist eine Verknüpfung und wurde nicht kopiert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no file and was not copied</source>
        <translation>„%1“ ist keine Datei und wurde nicht kopiert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be copied into itself</source>
        <translation>„%1“ kann nicht in sich selbst kopiert werden</translation>
    </message>
    <message>
        <source>The phone has no IMEI</source>
        <translation>Das Telefon hat keine IMEI</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid IMEI (1 to 15 decimal digits)</source>
        <translation>„%1“ ist keine gültige IMEI (1 bis 15 Dezimalziffern)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists and is no folder</source>
        <translation>„%1“ existiert und ist kein Ordner</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was copied but could not be removed</source>
        <translation>„%1“ wurde kopiert, konnte aber nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>PhoneBasicInfo</name>
    <message>
        <source>The phone has no IMEI; &quot;%1&quot; is not written</source>
        <translation>Das Telefon hat keine IMEI; „%1“ wird nicht geschrieben</translation>
    </message>
    <message>
        <source>The phone has no IMEI; its basic information is not written</source>
        <translation>Das Telefon hat keine IMEI; seine Grunddaten werden nicht geschrieben</translation>
    </message>
    <message>
        <source>Cannot write the phone&apos;s basic information: %1</source>
        <translation>Die Grunddaten des Telefons können nicht geschrieben werden: %1</translation>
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
    <name>PictureFiles</name>
    <message>
        <source>bit</source>
        <translation>Bit</translation>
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
    <name>Profiles</name>
    <message>
        <source>The folder &quot;%1&quot; could not be made</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>damaged lines or beyond a cache&apos;s size</source>
        <translation>beschädigte Zeilen oder größer als ein Cache</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the profiles were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Profile wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>ProgramModule</name>
    <message>
        <source>The module %1 could not be loaded: %2</source>
        <translation>Das Modul %1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>there is no %1 in %2</source>
        <translation>in %2 liegt keine Datei %1</translation>
    </message>
    <message>
        <source>%1 tells no interface version; it is not one of this program&apos;s modules</source>
        <translation>%1 nennt keine Schnittstellenversion; es ist kein Modul dieses Programms</translation>
    </message>
    <message>
        <source>%1 is of interface version %2; this program needs version %3</source>
        <translation>%1 hat die Schnittstellenversion %2; dieses Programm braucht Version %3</translation>
    </message>
    <message>
        <source>%1 has no function %2</source>
        <translation>%1 hat keine Funktion %2</translation>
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
        <translation>Diese Version von Zandrel ist veraltet. Klicken Sie auf „OK“, um auf der Website von Kestar Software nach der neuen Version zu suchen.</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>The program cannot start: its lock file &quot;%1&quot; cannot be created (%2).</source>
        <translation>Das Programm kann nicht starten: Seine Sperrdatei „%1“ kann nicht angelegt werden (%2).</translation>
    </message>
    <message>
        <source>The program is running already (process %1), but it does not answer. Wait until it does, or end it and start the program again.</source>
        <translation>Das Programm läuft bereits (Prozess %1), antwortet aber nicht. Warten Sie, bis es antwortet, oder beenden Sie es und starten Sie das Programm erneut.</translation>
    </message>
    <message>
        <source>The program is running already, but it does not answer. Wait until it does, or end it and start the program again.</source>
        <translation>Das Programm läuft bereits, antwortet aber nicht. Warten Sie, bis es antwortet, oder beenden Sie es und starten Sie das Programm erneut.</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>abgeschnitten</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>kein UTF-8-Text</translation>
    </message>
    <message>
        <source>not a key line; its values are skipped</source>
        <translation>keine Schlüsselzeile; ihre Werte werden übersprungen</translation>
    </message>
    <message>
        <source>the file ends early (its last line is missing)</source>
        <translation>die Datei endet vorzeitig (ihre letzte Zeile fehlt)</translation>
    </message>
    <message>
        <source>could not be read whole: %1</source>
        <translation>konnte nicht vollständig gelesen werden: %1</translation>
    </message>
    <message>
        <source>too large; only its beginning was read</source>
        <translation>zu groß; nur ihr Anfang wurde gelesen</translation>
    </message>
    <message>
        <source>Cannot create the folder of the registry file %1</source>
        <translation>Der Ordner der Registrierungsdatei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The registry file %1 could not be read whole and is kept; the settings were not saved.</source>
        <translation>Die Registrierungsdatei %1 konnte nicht vollständig gelesen werden und bleibt erhalten; die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Cannot write the registry file %1: %2</source>
        <translation>Die Registrierungsdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The registry value &quot;%1&quot; does not exist</source>
        <translation>Der Registrierungswert „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>The registry value &quot;%1&quot; is not of the type asked for</source>
        <translation>Der Registrierungswert „%1“ hat nicht den verlangten Typ</translation>
    </message>
    <message>
        <source>Cannot write the registry value &quot;%1&quot;: the key is open for reading only</source>
        <translation>Der Registrierungswert „%1“ kann nicht geschrieben werden: Der Schlüssel ist nur zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>Cannot write the registry value &quot;%1&quot;: the key no longer exists</source>
        <translation>Der Registrierungswert „%1“ kann nicht geschrieben werden: Der Schlüssel existiert nicht mehr</translation>
    </message>
    <message>
        <source>Cannot write the registry: %1</source>
        <translation>Die Registrierung kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Cannot write the registry value &quot;%1&quot; in &quot;%2&quot;</source>
        <translation>Der Registrierungswert „%1“ in „%2“ kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot erase the registry section &quot;%1&quot;</source>
        <translation>Der Registrierungsabschnitt „%1“ kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Cannot delete the registry value &quot;%1&quot;</source>
        <translation>Der Registrierungswert „%1“ kann nicht gelöscht werden</translation>
    </message>
</context>
<context>
    <name>ReportOutput</name>
    <message>
        <source>the report has no pages</source>
        <translation>der Bericht hat keine Seiten</translation>
    </message>
    <message>
        <source>the PDF could not be started</source>
        <translation>das PDF konnte nicht begonnen werden</translation>
    </message>
    <message>
        <source>the PDF could not be finished</source>
        <translation>das PDF konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>the PDF could not be written</source>
        <translation>das PDF konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>das Bild konnte nicht geschrieben werden</translation>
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
    <name>StreamErrors</name>
    <message>
        <source>Stream read error: no stream</source>
        <translation>Lesefehler: kein Datenstrom</translation>
    </message>
    <message>
        <source>Stream read error: the stream cannot be read</source>
        <translation>Lesefehler: Der Datenstrom kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 of %2 bytes wanted, %3 left</source>
        <translation>%1 von %2 Bytes verlangt, %3 übrig</translation>
    </message>
    <message>
        <source>%1 could not be read</source>
        <translation>%1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Stream write error: no stream</source>
        <translation>Schreibfehler: kein Datenstrom</translation>
    </message>
    <message>
        <source>Stream write error: wide string too long</source>
        <translation>Schreibfehler: Unicode-Text zu lang</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;: it is a link</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden: Sie ist eine Verknüpfung</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: its content could not be copied</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: Ihr Inhalt konnte nicht kopiert werden</translation>
    </message>
</context>
<context>
    <name>StructuredExport</name>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Remote party</source>
        <translation>Gegenstelle</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Event date / time</source>
        <translation>Datum / Uhrzeit des Ereignisses</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Contact info</source>
        <translation>Kontaktdaten</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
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
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Anfangsdatum</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Anfangszeit</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation>Erinnerungszeit</translation>
    </message>
    <message>
        <source>Path and file name</source>
        <translation>Pfad und Dateiname</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ring type</source>
        <translation>Klingelart</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Ring tone</source>
        <translation>Klingelton</translation>
    </message>
    <message>
        <source>Message alert tone</source>
        <translation>Nachrichtensignal</translation>
    </message>
    <message>
        <source>Chat alert tone</source>
        <translation>Chat-Signal</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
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
        <source>A restore that was cut off may have left %1 message(s) half-made on the phone; they were left as they are.</source>
        <translation>Eine abgebrochene Wiederherstellung hat möglicherweise %1 Nachricht(en) halb angelegt auf dem Telefon hinterlassen; sie wurden so belassen, wie sie sind.</translation>
    </message>
    <message>
        <source>%1 message(s) that a lost connection cut off while they were written were found whole on the phone and kept.</source>
        <translation>%1 Nachricht(en), deren Schreiben durch eine unterbrochene Verbindung abgebrochen wurde, wurden vollständig auf dem Telefon gefunden und behalten.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder: %2</source>
        <translation>Ordner „%1“: %2</translation>
    </message>
    <message>
        <source>folder &quot;%1&quot; lists &quot;%2&quot;, which contains it.</source>
        <translation>Ordner „%1“ führt „%2“ auf, der ihn selbst enthält.</translation>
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
    <message>
        <source>&quot;%1&quot; folder: the message numbered %2</source>
        <translation>Ordner „%1“: die Nachricht Nummer %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder: %2: %3</source>
        <translation>Ordner „%1“: %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder: %2, %3: %4</source>
        <translation>Ordner „%1“: %2, %3: %4</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be made.</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>line %1, field %2: &quot;%3&quot; is not a valid number.</source>
        <translation>Zeile %1, Feld %2: „%3“ ist keine gültige Zahl.</translation>
    </message>
    <message>
        <source>line %1 is damaged: a line break inside the line.</source>
        <translation>Zeile %1 ist beschädigt: ein Zeilenumbruch innerhalb der Zeile.</translation>
    </message>
    <message>
        <source>The file ends inside line %1; it may have been cut short.</source>
        <translation>Die Datei endet mitten in Zeile %1; sie wurde möglicherweise abgeschnitten.</translation>
    </message>
    <message>
        <source>Text (*.txt)|*.txt|Unicode text (*.txt)|*.txt</source>
        <translation>Text (*.txt)|*.txt|Unicode-Text (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the messages were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Nachrichten wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>%1 of %2 lines could not be read (line %3)</source>
        <translation>%1 von %2 Zeilen konnten nicht gelesen werden (Zeile %3)</translation>
    </message>
    <message>
        <source>folders hold each other (entry %1)</source>
        <translation>Ordner enthalten einander (Eintrag %1)</translation>
    </message>
    <message>
        <source>This phone&apos;s folder held steps in doubt of the messages of another phone (IMEI %1). They were kept for that phone and are settled when it connects.</source>
        <translation>Der Ordner dieses Telefons enthielt ungeklärte Schritte der Nachrichten eines anderen Telefons (IMEI %1). Sie wurden für jenes Telefon aufbewahrt und werden geklärt, sobald es sich verbindet.</translation>
    </message>
    <message>
        <source>This phone&apos;s folder holds steps in doubt of the messages of another phone (IMEI %1), and they could not be set aside for it. They are kept as they are; until they can be, moves, sends and deletes for good of this phone&apos;s messages are refused.</source>
        <translation>Der Ordner dieses Telefons enthält ungeklärte Schritte der Nachrichten eines anderen Telefons (IMEI %1), die sich nicht für jenes Telefon beiseitelegen ließen. Sie bleiben unverändert erhalten; bis das gelingt, werden Verschieben, Senden und endgültiges Löschen von Nachrichten dieses Telefons abgelehnt.</translation>
    </message>
</context>
<context>
    <name>T7650Phonebook</name>
    <message>
        <source>Error accessing entry</source>
        <translation>Fehler beim Zugriff auf den Eintrag</translation>
    </message>
    <message>
        <source>Can&apos;t read phonebook memory parameters</source>
        <translation>Die Speicherparameter des Telefonbuchs können nicht gelesen werden</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Can&apos;t write phonebook now</source>
        <translation>Das Telefonbuch kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can&apos;t delete from phonebook now</source>
        <translation>Aus dem Telefonbuch kann jetzt nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Can&apos;t read phonebook now</source>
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
    <message>
        <source>The phone could not be reached. Nothing was written; your changes stay marked for the next write.</source>
        <translation>Das Telefon war nicht erreichbar. Es wurde nichts geschrieben; Ihre Änderungen bleiben für das nächste Schreiben markiert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the groups were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Gruppen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The contacts could not be saved</source>
        <translation>Die Kontakte konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the field labels were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Feldbezeichnungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written</source>
        <translation>„%1“ konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>No new contact item</source>
        <translation>Kein neues Kontaktelement</translation>
    </message>
    <message>
        <source>The contact items could not be written: %1</source>
        <translation>Die Kontaktelemente konnten nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The contacts were closed before they were saved</source>
        <translation>Die Kontakte wurden geschlossen, bevor sie gespeichert wurden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the contacts were not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; die Kontakte wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The contacts&apos; records are made once, as they are read</source>
        <translation>Die Datensätze der Kontakte werden einmal beim Lesen erstellt</translation>
    </message>
    <message>
        <source>The contacts changed while they were saved</source>
        <translation>Die Kontakte haben sich beim Speichern geändert</translation>
    </message>
</context>
<context>
    <name>TAFQuickMail</name>
    <message>
        <source>Error sending mail</source>
        <translation>Fehler beim Senden der E-Mail</translation>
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
        <source>Reseller&apos;s logo</source>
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
    <name>TAppManForm</name>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Read icon</source>
        <translation>Symbol lesen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>Application manager</source>
        <translation>Programmverwaltung</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Read (All)</source>
        <translation>Lesen (alles)</translation>
    </message>
    <message>
        <source>Read icons</source>
        <translation>Symbole lesen</translation>
    </message>
    <message>
        <source>Read Titles</source>
        <translation>Titel lesen</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Default run</source>
        <translation>Normal ausführen</translation>
    </message>
    <message>
        <source>Run with parameters...</source>
        <translation>Mit Parametern ausführen...</translation>
    </message>
    <message>
        <source>Run application</source>
        <translation>Programm ausführen</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Install new application into the phone</source>
        <translation>Neues Programm auf dem Telefon installieren</translation>
    </message>
    <message>
        <source>Select a file to install... </source>
        <translation>Zu installierende Datei wählen... </translation>
    </message>
    <message>
        <source>Phone is busy</source>
        <translation>Das Telefon ist beschäftigt</translation>
    </message>
    <message>
        <source>Not enough free space. File will be stored at flash.</source>
        <translation>Nicht genügend freier Speicher. Die Datei wird im Flash-Speicher abgelegt.</translation>
    </message>
    <message>
        <source>No free space on any phone&apos;s storage. Installation cancelled.</source>
        <translation>Auf keinem Speicher des Telefons ist Platz frei. Installation abgebrochen.</translation>
    </message>
    <message>
        <source>Creating path</source>
        <translation>Pfad wird angelegt</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Datei wird geladen</translation>
    </message>
    <message>
        <source>No filter</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Use filter</source>
        <translation>Filter verwenden</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter list by properties</source>
        <translation>Liste nach Eigenschaften filtern</translation>
    </message>
    <message>
        <source>You have to select at least one storage. Using default</source>
        <translation>Sie müssen mindestens einen Speicher wählen. Die Standardeinstellung wird verwendet</translation>
    </message>
    <message>
        <source>You have to select at least one kind. Using default</source>
        <translation>Sie müssen mindestens eine Art wählen. Die Standardeinstellung wird verwendet</translation>
    </message>
    <message>
        <source>Connection lost. Data reading process incomplete.</source>
        <translation>Verbindung unterbrochen. Die Daten wurden nicht vollständig gelesen.</translation>
    </message>
    <message>
        <source>The phone did not give its whole list of applications. The applications read before are kept.</source>
        <translation>Das Telefon hat seine Liste der Anwendungen nicht vollständig übermittelt. Die zuvor gelesenen Anwendungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>No applications</source>
        <translation>Keine Programme</translation>
    </message>
    <message>
        <source>Selected %1 of %2</source>
        <translation>%1 von %2 ausgewählt</translation>
    </message>
    <message>
        <source>Size of selected %1</source>
        <translation>Größe der Auswahl: %1</translation>
    </message>
    <message>
        <source>Application %1 of %2</source>
        <translation>Programm %1 von %2</translation>
    </message>
    <message>
        <source>Applications %1</source>
        <translation>Programme: %1</translation>
    </message>
    <message>
        <source>Total size %1</source>
        <translation>Gesamtgröße: %1</translation>
    </message>
    <message>
        <source>Hidden: %1</source>
        <translation>Ausgeblendet: %1</translation>
    </message>
    <message>
        <source>Show all files</source>
        <translation>Alle Dateien anzeigen</translation>
    </message>
    <message>
        <source>Files in application: %1</source>
        <translation>Dateien im Programm: %1</translation>
    </message>
    <message>
        <source>Cannot install &quot;%1&quot;: the folder &quot;%2&quot; could not be made on the phone.</source>
        <translation>„%1“ kann nicht installiert werden: Der Ordner „%2“ konnte auf dem Telefon nicht angelegt werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was written to the phone, but the phone did not start installing it.</source>
        <translation>„%1“ wurde auf das Telefon geschrieben, aber das Telefon hat die Installation nicht gestartet.</translation>
    </message>
    <message>
        <source>A filename cannot contain any of the following characters: \ / : * ? &quot; &lt; &gt; |</source>
        <translation>Ein Dateiname darf keines der folgenden Zeichen enthalten: \ / : * ? &quot; &lt; &gt; |</translation>
    </message>
    <message>
        <source>The phone did not answer.</source>
        <translation>Das Telefon hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; is on the phone in &quot;%2&quot; and the phone may have begun installing it.</source>
        <translation>Verbindung unterbrochen. „%1“ liegt auf dem Telefon in „%2“, und das Telefon hat möglicherweise mit der Installation begonnen.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been written to &quot;%2&quot; on the phone; it was not installed.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise nach „%2“ auf das Telefon geschrieben; installiert wurde es nicht.</translation>
    </message>
    <message>
        <source>Cannot install &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht installiert werden: %2</translation>
    </message>
    <message>
        <source>Application manager tools</source>
        <translation>Werkzeuge der Programmverwaltung</translation>
    </message>
    <message>
        <source>Symbain install files (*.sis;*.sisx)|*.sis;*.sisx|Java archive files (*.jar)|*.jar;*.jad|All types|*.sis;*.sisx;*.jar;*.jad</source>
        <translation>Symbian-Installationsdateien (*.sis;*.sisx)|*.sis;*.sisx|Java-Archivdateien (*.jar)|*.jar;*.jad|Alle Typen|*.sis;*.sisx;*.jar;*.jad</translation>
    </message>
</context>
<context>
    <name>TAppsListView</name>
    <message>
        <source>There is nothing to display</source>
        <translation>Es gibt nichts anzuzeigen</translation>
    </message>
</context>
<context>
    <name>TAppsModel</name>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Path to main file</source>
        <translation>Pfad der Hauptdatei</translation>
    </message>
    <message>
        <source>The phone names no file of this application, so its size is not known.</source>
        <translation>Das Telefon nennt keine Datei dieses Programms, daher ist seine Größe nicht bekannt.</translation>
    </message>
</context>
<context>
    <name>TBackupForm</name>
    <message>
        <source>Backup Phone Data</source>
        <translation>Telefondaten sichern</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Welcome to Backup Wizard</source>
        <translation>Willkommen beim Sicherungs-Assistenten</translation>
    </message>
    <message>
        <source>This wizard will help you to save your phone data without any problems.

Current version of the Wizard allows to save Phonebook, Calendar, To-Do, Messages and Profiles sections.

Data restore will be available to the same phone model only.

Note! All Messages will have an Outgoing status upon Restore process.</source>
        <translation>Dieser Assistent hilft Ihnen, die Daten Ihres Telefons problemlos zu sichern.

Die aktuelle Version des Assistenten kann die Bereiche Telefonbuch, Kalender, Aufgaben, Nachrichten und Profile sichern.

Die Daten können nur auf einem Telefon desselben Modells wiederhergestellt werden.

Hinweis: Alle Nachrichten erhalten bei der Wiederherstellung den Status „Ausgehend“.</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>Sections for backup</source>
        <translation>Zu sichernde Bereiche</translation>
    </message>
    <message>
        <source>Please select the data you want to backup</source>
        <translation>Bitte wählen Sie die Daten, die Sie sichern möchten</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Select Backup file name</source>
        <translation>Namen der Sicherungsdatei wählen</translation>
    </message>
    <message>
        <source>Select Backup file name and optional password. Please note that if you selected password protection, you will not be able to restore from this file without specifying the password.</source>
        <translation>Wählen Sie den Namen der Sicherungsdatei und bei Bedarf ein Kennwort. Bitte beachten Sie: Wenn Sie den Kennwortschutz gewählt haben, können Sie aus dieser Datei nur mit diesem Kennwort wiederherstellen.</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source> Password Protection </source>
        <translation> Kennwortschutz </translation>
    </message>
    <message>
        <source>Do not use password protection</source>
        <translation>Keinen Kennwortschutz verwenden</translation>
    </message>
    <message>
        <source>Specify backup password:</source>
        <translation>Kennwort der Sicherung angeben:</translation>
    </message>
    <message>
        <source>Backup password</source>
        <translation>Kennwort der Sicherung</translation>
    </message>
    <message>
        <source>Confirm password:</source>
        <translation>Kennwort bestätigen:</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Überprüfen</translation>
    </message>
    <message>
        <source>Ready to Backup</source>
        <translation>Bereit zur Sicherung</translation>
    </message>
    <message>
        <source>Now you are ready to start backup process. Please review the backup information and press Next button to backup your phone&apos;s information. You also may click Back button to make changes.</source>
        <translation>Sie können die Sicherung jetzt starten. Bitte überprüfen Sie die Angaben zur Sicherung und klicken Sie auf „Weiter“, um die Daten Ihres Telefons zu sichern. Mit „Zurück“ können Sie noch Änderungen vornehmen.</translation>
    </message>
    <message>
        <source>Backup information</source>
        <translation>Angaben zur Sicherung</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Performing Backup</source>
        <translation>Sicherung wird ausgeführt</translation>
    </message>
    <message>
        <source>Please wait until Backup process is finished ...</source>
        <translation>Bitte warten Sie, bis die Sicherung abgeschlossen ist ...</translation>
    </message>
    <message>
        <source>Backup progress</source>
        <translation>Fortschritt der Sicherung</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig stellen</translation>
    </message>
    <message>
        <source>Backup finished successfully!</source>
        <translation>Die Sicherung wurde erfolgreich abgeschlossen!</translation>
    </message>
    <message>
        <source>Please press Finish  button to exit.</source>
        <translation>Bitte klicken Sie auf „Fertig stellen“, um den Assistenten zu beenden.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Backup Error!</source>
        <translation>Fehler bei der Sicherung!</translation>
    </message>
    <message>
        <source>There are some errors during Backup.</source>
        <translation>Bei der Sicherung sind Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>To-Do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Kestar Backup File (*.sbk)|*.sbk</source>
        <translation>Kestar-Sicherungsdatei (*.sbk)|*.sbk</translation>
    </message>
    <message>
        <source>Information to backup:</source>
        <translation>Zu sichernde Daten:</translation>
    </message>
    <message>
        <source>Backup file name: </source>
        <translation>Name der Sicherungsdatei: </translation>
    </message>
    <message>
        <source>Backup is password-protected</source>
        <translation>Die Sicherung ist kennwortgeschützt</translation>
    </message>
    <message>
        <source>Folder &quot;%1&quot; is readonly!<byte value="xd"/>
Please choose another folder for backup.</source>
        <translation>Der Ordner „%1“ ist schreibgeschützt!<byte value="xd"/>
Bitte wählen Sie einen anderen Ordner für die Sicherung.</translation>
    </message>
    <message>
        <source>%1: from the read of %2</source>
        <translation>%1: aus dem Lesevorgang vom %2</translation>
    </message>
</context>
<context>
    <name>TBirthdayPane</name>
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
    <name>TCalCMDlgForm</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the item(s) to the selected phone:</source>
        <translation>Die Einträge auf das gewählte Telefon kopieren:</translation>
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
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Move the item(s) to the selected phone:</source>
        <translation>Die Einträge auf das gewählte Telefon verschieben:</translation>
    </message>
    <message>
        <source>My smartphones</source>
        <translation>Meine Smartphones</translation>
    </message>
</context>
<context>
    <name>TCalendarEditorForm</name>
    <message>
        <source>New event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>Alarm is set for later than the entry starts!</source>
        <translation>Die Erinnerung ist für einen Zeitpunkt nach dem Beginn des Eintrags eingestellt!</translation>
    </message>
</context>
<context>
    <name>TCalendarEvents</name>
    <message>
        <source>Do you want to stop the operation?</source>
        <translation>Möchten Sie den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Importing default Calendar events from Microsoft Outlook...</source>
        <translation>Standard-Kalendertermine werden aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing custom Calendar events from Microsoft Outlook...</source>
        <translation>Benutzerdefinierte Kalendertermine werden aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing selected entries from Microsoft Outlook...</source>
        <translation>Ausgewählte Einträge werden aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Exporting events to Microsoft Outlook (default folder)...</source>
        <translation>Termine werden nach Microsoft Outlook exportiert (Standardordner)...</translation>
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
        <source>Searching Microsoft Outlook events to update...</source>
        <translation>Zu aktualisierende Termine in Microsoft Outlook werden gesucht...</translation>
    </message>
    <message>
        <source>Inspecting events %d of %d. Updated: %d</source>
        <translation>Termin %d von %d wird geprüft. Aktualisiert: %d</translation>
    </message>
    <message>
        <source>Not everything in the desktop calendar came in:</source>
        <translation>Nicht alles aus dem Desktop-Kalender wurde übernommen:</translation>
    </message>
    <message>
        <source>Not everything went to the desktop calendar:</source>
        <translation>Nicht alles wurde in den Desktop-Kalender übernommen:</translation>
    </message>
    <message>
        <source>%1 was changed both here and in the desktop calendar since the last exchange; neither was written over. Compare the two: to keep one, delete the other and exchange again.</source>
        <translation>%1 wurde seit dem letzten Abgleich hier und im Desktop-Kalender geändert; keine der beiden Fassungen wurde überschrieben. Vergleichen Sie beide: Um eine zu behalten, löschen Sie die andere und gleichen Sie erneut ab.</translation>
    </message>
    <message>
        <source>%1 was deleted here or on the phone, and changed in the desktop calendar since; it comes in again.</source>
        <translation>%1 wurde hier oder auf dem Telefon gelöscht und seitdem im Desktop-Kalender geändert; der Eintrag kommt wieder herein.</translation>
    </message>
    <message>
        <source>%1 was deleted here or on the phone, and is unchanged in the desktop calendar since; it was not brought back. To have it again, change it there and exchange again.</source>
        <translation>%1 wurde hier oder auf dem Telefon gelöscht und ist seitdem im Desktop-Kalender unverändert; der Eintrag wurde nicht wiederhergestellt. Um ihn wieder zu erhalten, ändern Sie ihn dort und gleichen Sie erneut ab.</translation>
    </message>
    <message>
        <source>%1 was not exported: its item is no longer in the desktop calendar, and another item there starts when it does; that may be its item saved anew under another name. To keep one, delete the other and exchange again.</source>
        <translation>%1 wurde nicht exportiert: Sein Element ist nicht mehr im Desktop-Kalender, und ein anderes Element dort beginnt zur selben Zeit; es kann sein Element sein, unter einem anderen Namen neu gespeichert. Um eines zu behalten, löschen Sie das andere und gleichen Sie erneut ab.</translation>
    </message>
    <message>
        <source>%1 came in as a new entry beside %2, whose item is no longer in the desktop calendar. If it is that item saved anew under another name, delete %2 here.</source>
        <translation>%1 kam als neuer Eintrag neben %2 herein, dessen Element nicht mehr im Desktop-Kalender ist. Ist es dieses Element, unter einem anderen Namen neu gespeichert, löschen Sie %2 hier.</translation>
    </message>
    <message>
        <source>its time zone &quot;%1&quot; is unknown</source>
        <translation>seine Zeitzone „%1“ ist unbekannt</translation>
    </message>
    <message>
        <source>its repeat rule &quot;%1&quot; has no form a repeat here can take</source>
        <translation>seine Wiederholungsregel „%1“ hat keine Form, die eine Wiederholung hier annehmen kann</translation>
    </message>
    <message>
        <source>it repeats on single dates (RDATE) as well</source>
        <translation>es wiederholt sich außerdem an einzelnen Daten (RDATE)</translation>
    </message>
    <message>
        <source>it is now of another kind than the entry it came in as before, and comes in as a new entry beside it</source>
        <translation>es ist jetzt von einer anderen Art als der Eintrag, als der es zuvor hereinkam, und kommt als neuer Eintrag daneben herein</translation>
    </message>
    <message>
        <source>another item of the desktop&apos;s calendar has the same subject, place and start, and came in before it</source>
        <translation>ein anderes Element des Desktop-Kalenders hat denselben Betreff, Ort und Beginn und kam vor ihm herein</translation>
    </message>
    <message>
        <source>no phone repeats every %1 years</source>
        <translation>kein Telefon wiederholt alle %1 Jahre</translation>
    </message>
    <message>
        <source>no phone repeats on the N-th working or weekend day of a %1</source>
        <translation>kein Telefon wiederholt am N-ten Werk- oder Wochenendtag eines %1</translation>
    </message>
    <message>
        <source>no phone repeats on the N-th of several weekdays of a %1</source>
        <translation>kein Telefon wiederholt am N-ten von mehreren Wochentagen eines %1</translation>
    </message>
    <message>
        <source>month</source>
        <translation>Monats</translation>
    </message>
    <message>
        <source>it repeats yearly on another day than the one it starts on</source>
        <translation>es wiederholt sich jährlich an einem anderen Tag als dem, an dem es beginnt</translation>
    </message>
    <message>
        <source>year</source>
        <translation>Jahres</translation>
    </message>
    <message>
        <source>its repeat rule has no form a phone holds</source>
        <translation>seine Wiederholungsregel hat keine Form, die ein Telefon speichert</translation>
    </message>
    <message>
        <source>its occurrence of %1 was moved to %2 and comes in as an entry of its own</source>
        <translation>sein Vorkommen vom %1 wurde auf %2 verschoben und kommt als eigener Eintrag herein</translation>
    </message>
    <message>
        <source>its occurrence of %1 was moved, and the moved one cannot be read</source>
        <translation>sein Vorkommen vom %1 wurde verschoben, und das verschobene kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 could not be taken over whole: %2</source>
        <translation>%1 konnte nicht vollständig übernommen werden: %2</translation>
    </message>
    <message>
        <source>%1; its file was left as it is</source>
        <translation>%1; seine Datei blieb, wie sie ist</translation>
    </message>
    <message>
        <source>The calendar files could not be written: %1</source>
        <translation>Die Kalenderdateien konnten nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>%1 was not exported: more than one item or entry of that subject and time could be its own, and none was chosen</source>
        <translation>%1 wurde nicht exportiert: Mehr als ein Element oder Eintrag mit diesem Betreff und dieser Zeit könnte der eigene sein, und keiner wurde gewählt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2) was not exported: it is a moved occurrence of a repeating item that is no longer in the calendar folder</source>
        <translation>„%1“ (%2) wurde nicht exportiert: Es ist ein verschobenes Vorkommen eines sich wiederholenden Elements, das nicht mehr im Kalenderordner ist</translation>
    </message>
    <message>
        <source>The value of %1 is not a date</source>
        <translation>Der Wert von %1 ist kein Datum</translation>
    </message>
    <message>
        <source>The repeat cannot be said in the days of the item&apos;s own time zone</source>
        <translation>Die Wiederholung lässt sich in den Tagen der eigenen Zeitzone des Eintrags nicht ausdrücken</translation>
    </message>
    <message>
        <source>The importance %1 is none of low, normal and high</source>
        <translation>Die Wichtigkeit %1 ist weder niedrig noch normal noch hoch</translation>
    </message>
</context>
<context>
    <name>TCalendarFindForm</name>
    <message>
        <source>Find Calendar Text</source>
        <translation>Text im Kalender suchen</translation>
    </message>
    <message>
        <source>Text to find:</source>
        <translation>Gesuchter Text:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Search results: Text &quot;%1&quot; not found.</source>
        <translation>Suchergebnis: Text „%1“ nicht gefunden.</translation>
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
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>My calendar</source>
        <translation>Mein Kalender</translation>
    </message>
    <message>
        <source>You have no events today</source>
        <translation>Sie haben heute keine Termine</translation>
    </message>
    <message>
        <source>Events today</source>
        <translation>Termine heute</translation>
    </message>
    <message>
        <source>Switch to Planner</source>
        <translation>Zur Terminplanung wechseln</translation>
    </message>
    <message>
        <source>Calendar tools</source>
        <translation>Kalenderwerkzeuge</translation>
    </message>
    <message>
        <source>Events List</source>
        <translation>Terminliste</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>Entry inspector</source>
        <translation>Eintragsanzeige</translation>
    </message>
    <message>
        <source>Planner</source>
        <translation>Terminplanung</translation>
    </message>
    <message>
        <source>Alarm:</source>
        <translation>Erinnerung:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Recurrence:</source>
        <translation>Wiederholung:</translation>
    </message>
    <message>
        <source>Calendar Now</source>
        <translation>Kalender jetzt</translation>
    </message>
    <message>
        <source>Coming events</source>
        <translation>Anstehende Termine</translation>
    </message>
    <message>
        <source>Coming tasks</source>
        <translation>Anstehende Aufgaben</translation>
    </message>
    <message>
        <source>Read All</source>
        <translation>Alles lesen</translation>
    </message>
    <message>
        <source>Read Calendar</source>
        <translation>Kalender lesen</translation>
    </message>
    <message>
        <source>Read ToDo</source>
        <translation>Aufgaben lesen</translation>
    </message>
    <message>
        <source>Write All</source>
        <translation>Alles schreiben</translation>
    </message>
    <message>
        <source>Write Calendar</source>
        <translation>Kalender schreiben</translation>
    </message>
    <message>
        <source>Write ToDo</source>
        <translation>Aufgaben schreiben</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>Neuer Termin</translation>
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
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete all events</source>
        <translation>Alle Termine löschen</translation>
    </message>
    <message>
        <source>Delete All Outdated events</source>
        <translation>Alle abgelaufenen Termine löschen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Work Week</source>
        <translation>Arbeitswoche</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 Minuten</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 Minuten</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 Minuten</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>Note Info</source>
        <translation>Notizinfo</translation>
    </message>
    <message>
        <source>Show Photos</source>
        <translation>Fotos anzeigen</translation>
    </message>
    <message>
        <source>Show field labels</source>
        <translation>Feldbezeichnungen anzeigen</translation>
    </message>
    <message>
        <source>Show All Events</source>
        <translation>Alle Termine anzeigen</translation>
    </message>
    <message>
        <source>Show Phone Events</source>
        <translation>Termine im Telefon anzeigen</translation>
    </message>
    <message>
        <source>Show Disk Events</source>
        <translation>Termine auf der Festplatte anzeigen</translation>
    </message>
    <message>
        <source>Edit Event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>Load from file...</source>
        <translation>Aus Datei laden...</translation>
    </message>
    <message>
        <source>Merge with file...</source>
        <translation>Mit Datei zusammenführen...</translation>
    </message>
    <message>
        <source>Save to file...</source>
        <translation>In Datei speichern...</translation>
    </message>
    <message>
        <source>Save selected to file...</source>
        <translation>Auswahl in Datei speichern...</translation>
    </message>
    <message>
        <source>Copy to phone...</source>
        <translation>Auf Telefon kopieren...</translation>
    </message>
    <message>
        <source>Move to phone...</source>
        <translation>Auf Telefon verschieben...</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Import Birthdays from Phonebook</source>
        <translation>Geburtstage aus dem Telefonbuch importieren</translation>
    </message>
    <message>
        <source>MS Outlook (&amp;Default folder)</source>
        <translation>MS Outlook (&amp;Standardordner)</translation>
    </message>
    <message>
        <source>MS Outlook (&amp;Selected events)</source>
        <translation>MS Outlook (&amp;Ausgewählte Termine)</translation>
    </message>
    <message>
        <source>MS Outlook (C&amp;ustom folder)...</source>
        <translation>MS Outlook (A&amp;nderer Ordner)...</translation>
    </message>
    <message>
        <source>HTML file...</source>
        <translation>HTML-Datei...</translation>
    </message>
    <message>
        <source>Text file (tab-delimited)...</source>
        <translation>Textdatei (durch Tabulatoren getrennt)...</translation>
    </message>
    <message>
        <source>Text file (fixed-size columns)...</source>
        <translation>Textdatei (feste Spaltenbreite)...</translation>
    </message>
    <message>
        <source>CSV file...</source>
        <translation>CSV-Datei...</translation>
    </message>
    <message>
        <source>Microsoft Excel file...</source>
        <translation>Microsoft-Excel-Datei...</translation>
    </message>
    <message>
        <source>RTF file...</source>
        <translation>RTF-Datei...</translation>
    </message>
    <message>
        <source>XML file...</source>
        <translation>XML-Datei...</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>&amp;Lotus Notes</source>
        <translation>&amp;Lotus Notes</translation>
    </message>
    <message>
        <source>IBM Lotus Notes</source>
        <translation>IBM Lotus Notes</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Cannot save events to clipboard!</source>
        <translation>Die Termine können nicht in die Zwischenablage kopiert werden!</translation>
    </message>
    <message>
        <source>%d event(s) will be deleted permanently.</source>
        <translation>%d Termin(e) werden endgültig gelöscht.</translation>
    </message>
    <message>
        <source>%d event(s) will be deleted.</source>
        <translation>%d Termin(e) werden gelöscht.</translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation>Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Do you want to delete all outdated events?</source>
        <translation>Möchten Sie alle abgelaufenen Termine löschen?</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Phone/Disk</source>
        <translation>Telefon/Festplatte</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Date / Time</source>
        <translation>Datum / Uhrzeit</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Daily. Every %d day(s).</source>
        <translation>Täglich. Alle %d Tag(e).</translation>
    </message>
    <message>
        <source>Weekly. Every %d week(s).</source>
        <translation>Wöchentlich. Alle %d Woche(n).</translation>
    </message>
    <message>
        <source>Monthly. Every %d month(s).</source>
        <translation>Monatlich. Alle %d Monat(e).</translation>
    </message>
    <message>
        <source>Yearly. Every %d year(s).</source>
        <translation>Jährlich. Alle %d Jahr(e).</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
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
        <source>Daily. Every %1 day(s).</source>
        <translation>Täglich. Alle %1 Tag(e).</translation>
    </message>
    <message>
        <source>Weekly. Every %1 week(s).</source>
        <translation>Wöchentlich. Alle %1 Woche(n).</translation>
    </message>
    <message>
        <source>Monthly. Every %1 month(s).</source>
        <translation>Monatlich. Alle %1 Monat(e).</translation>
    </message>
    <message>
        <source>Yearly. Every %1 year(s).</source>
        <translation>Jährlich. Alle %1 Jahr(e).</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>This file was created by Zandrel for Symbian</source>
        <translation>Diese Datei wurde mit Zandrel für Symbian erstellt</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II for Symbian OS phones</source>
        <translation>Diese Datei wurde mit Zandrel II für Symbian-OS-Telefone erstellt</translation>
    </message>
    <message>
        <source>Import from Lotus Notes done.</source>
        <translation>Import aus Lotus Notes abgeschlossen.</translation>
    </message>
    <message>
        <source>Export done</source>
        <translation>Export abgeschlossen</translation>
    </message>
    <message>
        <source>Reading calendar events %d of %d ...</source>
        <translation>Kalendertermin %d von %d wird gelesen ...</translation>
    </message>
    <message>
        <source>Exporting calendar events %d of %d ...</source>
        <translation>Kalendertermin %d von %d wird exportiert ...</translation>
    </message>
    <message>
        <source>Do you want see To-Do entries in report?</source>
        <translation>Möchten Sie die Aufgaben im Bericht sehen?</translation>
    </message>
    <message>
        <source>HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*</source>
        <translation>HTML-Dateien (*.html, *.htm)|*.html;*.htm|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|All files (*.*)|*.*</source>
        <translation>Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>CSV files (*.csv)|*.csv|All files (*.*)|*.*</source>
        <translation>CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Microfoft Excel files (*.xls)|*.xls|All files (*.*)|*.*</source>
        <translation>Microsoft-Excel-Dateien (*.xls)|*.xls|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>RTF files (*.rtf)|*.rtf|All files (*.*)|*.*</source>
        <translation>RTF-Dateien (*.rtf)|*.rtf|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>XML files (*.xml)|*.xml|All files (*.*)|*.*</source>
        <translation>XML-Dateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II</source>
        <translation>Diese Datei wurde mit Zandrel II erstellt</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Date\Time</source>
        <translation>Datum\Uhrzeit</translation>
    </message>
    <message>
        <source>Cannot write to file %1 (%2)</source>
        <translation>In die Datei %1 kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>Filter events by location</source>
        <translation>Termine nach Speicherort filtern</translation>
    </message>
    <message>
        <source>Switch to Events list</source>
        <translation>Zur Terminliste wechseln</translation>
    </message>
    <message>
        <source>Selected %1 of %2</source>
        <translation>%1 von %2 ausgewählt</translation>
    </message>
    <message>
        <source>Event %1 of %2</source>
        <translation>Termin %1 von %2</translation>
    </message>
    <message>
        <source>Total: %1   Phone: %2   Disk: %3  Deleted: %4</source>
        <translation>Gesamt: %1   Telefon: %2   Festplatte: %3  Gelöscht: %4</translation>
    </message>
    <message>
        <source>You have one event today</source>
        <translation>Sie haben heute einen Termin</translation>
    </message>
    <message>
        <source>You have %1 events today</source>
        <translation>Sie haben heute %1 Termine</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Do you want to add them to %1 section?</source>
        <translation>Möchten Sie sie dem Bereich %1 hinzufügen?</translation>
    </message>
    <message>
        <source>To-Do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Symbian Calendar files (*.scf)</source>
        <translation>Symbian-Kalenderdateien (*.scf)</translation>
    </message>
    <message>
        <source>Kestar To-Do List files (*.tdl)</source>
        <translation>Kestar-Aufgabenlisten (*.tdl)</translation>
    </message>
    <message>
        <source>ZDL2 Calendar files (*.qcf)</source>
        <translation>ZDL2-Kalenderdateien (*.qcf)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Symbian Calendar Files (*.scf)</source>
        <translation>Symbian-Kalenderdateien (*.scf)</translation>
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
        <source>Merge with file</source>
        <translation>Mit Datei zusammenführen</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>This is ToDo list file!</source>
        <translation>Dies ist eine Aufgabenlisten-Datei!</translation>
    </message>
    <message>
        <source>There are some ToDo items in this file!</source>
        <translation>Diese Datei enthält Aufgaben!</translation>
    </message>
    <message>
        <source>More calendar tools</source>
        <translation>Weitere Kalenderwerkzeuge</translation>
    </message>
</context>
<context>
    <name>TCallsLogForm</name>
    <message>
        <source>%1 of %2 events could not be deleted from the phone; they stay in the log.</source>
        <translation>%1 von %2 Ereignissen konnten nicht vom Telefon gelöscht werden; sie bleiben im Protokoll.</translation>
    </message>
    <message>
        <source>Connection lost. The phone may have deleted one event before its answer was lost; read the log again once the phone is connected.</source>
        <translation>Verbindung verloren. Das Telefon hat möglicherweise ein Ereignis gelöscht, bevor seine Antwort verloren ging; lesen Sie das Protokoll erneut, sobald das Telefon verbunden ist.</translation>
    </message>
    <message>
        <source>%1 of %2 events were not deleted from the phone; they stay in the log.</source>
        <translation>%1 von %2 Ereignissen wurden nicht vom Telefon gelöscht; sie bleiben im Protokoll.</translation>
    </message>
    <message>
        <source>Already reading</source>
        <translation>Wird bereits gelesen</translation>
    </message>
    <message>
        <source>Delete selected event(s)?</source>
        <translation>Ausgewählte Einträge löschen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Zandrel will now dial a phone number. This may result in a charge to your phone bill. Do you wish to continue?</source>
        <translation>Zandrel wählt jetzt eine Telefonnummer. Dadurch können Ihnen Telefonkosten entstehen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Prompt for billable events in future</source>
        <translation>Künftig bei kostenpflichtigen Vorgängen nachfragen</translation>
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
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>Log records</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read log from phone</source>
        <translation>Anrufliste vom Telefon lesen</translation>
    </message>
    <message>
        <source>Show photos</source>
        <translation>Fotos anzeigen</translation>
    </message>
    <message>
        <source>Show names of phone numbers</source>
        <translation>Namen zu Telefonnummern anzeigen</translation>
    </message>
    <message>
        <source>Show deleted log events</source>
        <translation>Gelöschte Einträge anzeigen</translation>
    </message>
    <message>
        <source>Delete events</source>
        <translation>Einträge löschen</translation>
    </message>
    <message>
        <source>Delete selected event(s)</source>
        <translation>Ausgewählte Einträge löschen</translation>
    </message>
    <message>
        <source>Delete from phone and cache</source>
        <translation>Aus Telefon und Zwischenspeicher löschen</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Make call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Filter record(s)</source>
        <translation>Einträge filtern</translation>
    </message>
    <message>
        <source>New contact...</source>
        <translation>Neuer Kontakt...</translation>
    </message>
    <message>
        <source>Existing contact...</source>
        <translation>Vorhandener Kontakt...</translation>
    </message>
    <message>
        <source>Add to phonebook</source>
        <translation>Zum Telefonbuch hinzufügen</translation>
    </message>
    <message>
        <source>No filter</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Numbers...</source>
        <translation>Nummern...</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Date | Time...</source>
        <translation>Datum | Uhrzeit...</translation>
    </message>
    <message>
        <source>Processing information ...</source>
        <translation>Informationen werden verarbeitet ...</translation>
    </message>
    <message>
        <source>Reading log records (%1 of %2)</source>
        <translation>Einträge der Anrufliste werden gelesen (%1 von %2)</translation>
    </message>
    <message>
        <source>Reading log records...</source>
        <translation>Einträge der Anrufliste werden gelesen...</translation>
    </message>
    <message>
        <source>Deleting events (%1 of %2)</source>
        <translation>Einträge werden gelöscht (%1 von %2)</translation>
    </message>
    <message>
        <source>Selected &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; events of &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; von &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt; Einträgen ausgewählt</translation>
    </message>
    <message>
        <source>Events count &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Anzahl der Einträge: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Event &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; of &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</source>
        <translation>Eintrag &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; von &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>No events</source>
        <translation>Keine Einträge</translation>
    </message>
    <message>
        <source>Filtered: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Gefiltert: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>No filtered records</source>
        <translation>Keine gefilterten Einträge</translation>
    </message>
    <message>
        <source>Period: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Zeitraum: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Summary duration: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Gesamtdauer: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Duration of selected: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Dauer der Auswahl: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Full list</source>
        <translation>Vollständige Liste</translation>
    </message>
    <message>
        <source>Filter by direction</source>
        <translation>Nach Richtung gefiltert</translation>
    </message>
    <message>
        <source>Filter by phone numbers</source>
        <translation>Nach Telefonnummern gefiltert</translation>
    </message>
    <message>
        <source>Filter by kind</source>
        <translation>Nach Art gefiltert</translation>
    </message>
    <message>
        <source>Filter by date range</source>
        <translation>Nach Zeitraum gefiltert</translation>
    </message>
    <message>
        <source>Log records tools</source>
        <translation>Protokollwerkzeuge</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>In</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Verpasst</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>GPRS</source>
        <translation>GPRS</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>CSD</source>
        <translation>CSD</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Remote party</source>
        <translation>Gegenstelle</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Date|Time</source>
        <translation>Datum|Uhrzeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>The phone&apos;s log was locked or in use. Try again later.</source>
        <translation>Das Protokoll des Telefons war gesperrt oder in Gebrauch. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>%1 of them: the phone&apos;s log was locked or in use. Try again later.</source>
        <translation>%1 davon: Das Protokoll des Telefons war gesperrt oder in Gebrauch. Bitte versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>TCallsLogModel</name>
    <message>
        <source>Photo of %1</source>
        <translation>Foto von %1</translation>
    </message>
    <message>
        <source>Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Remote party</source>
        <translation>Gegenstelle</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Date / Time</source>
        <translation>Datum / Uhrzeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Traffic in: %1, out: %2</source>
        <translation>Datenverkehr ein: %1, aus: %2</translation>
    </message>
</context>
<context>
    <name>TColorButton</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>More colors...</source>
        <translation>Weitere Farben...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>TColumnSettingsForm</name>
    <message>
        <source>Column settings</source>
        <translation>Spalteneinstellungen</translation>
    </message>
    <message>
        <source>Settings:</source>
        <translation>Einstellungen:</translation>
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
    <name>TConfirmReplaceForm</name>
    <message>
        <source>Confirm File Replace</source>
        <translation>Ersetzen der Datei bestätigen</translation>
    </message>
    <message>
        <source>This folder already contains a file named &apos;XXX&apos;.</source>
        <translation>Dieser Ordner enthält bereits eine Datei namens „XXX“.</translation>
    </message>
    <message>
        <source>Would you like to replace the existing file</source>
        <translation>Möchten Sie die vorhandene Datei</translation>
    </message>
    <message>
        <source>Existing file</source>
        <translation>Vorhandene Datei</translation>
    </message>
    <message>
        <source>Existing file&apos;s size</source>
        <translation>Größe der vorhandenen Datei</translation>
    </message>
    <message>
        <source>Existing file&apos;s date</source>
        <translation>Datum der vorhandenen Datei</translation>
    </message>
    <message>
        <source>with this one</source>
        <translation>durch diese ersetzen?</translation>
    </message>
    <message>
        <source>New file</source>
        <translation>Neue Datei</translation>
    </message>
    <message>
        <source>New file&apos;s size</source>
        <translation>Größe der neuen Datei</translation>
    </message>
    <message>
        <source>New file&apos;s date</source>
        <translation>Datum der neuen Datei</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Ja für a&amp;lle</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>modified: %1</source>
        <translation>geändert: %1</translation>
    </message>
    <message>
        <source>This folder already contains a file named &apos;%1&apos;.</source>
        <translation>Dieser Ordner enthält bereits eine Datei namens „%1“.</translation>
    </message>
</context>
<context>
    <name>TConnectionHint</name>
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
    <name>TCrashReportForm</name>
    <message>
        <source>Error report</source>
        <translation>Fehlerbericht</translation>
    </message>
    <message>
        <source>An unexpected error occurred. The report below is all that would be sent, with the trace log attached; nothing leaves this computer unless you send it.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten. Der folgende Bericht ist alles, was gesendet würde, zusammen mit dem Ablaufprotokoll als Anhang; nichts verlässt diesen Computer, wenn Sie ihn nicht senden.</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Send by e-mail...</source>
        <translation>Per E-Mail senden...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
</context>
<context>
    <name>TDayPlanner</name>
    <message>
        <source>Day view</source>
        <translation>Tagesansicht</translation>
    </message>
</context>
<context>
    <name>TDesktopFolderChooser</name>
    <message>
        <source>Select contacts</source>
        <translation>Kontakte auswählen</translation>
    </message>
    <message>
        <source>vCard files (*.vcf)|*.vcf</source>
        <translation>vCard-Dateien (*.vcf)|*.vcf</translation>
    </message>
</context>
<context>
    <name>TDesktopFolderDlg</name>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>&amp;Contacts folders:</source>
        <translation>&amp;Kontaktordner:</translation>
    </message>
    <message>
        <source>Contacts folders</source>
        <translation>Kontaktordner</translation>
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
    <message>
        <source>Daily. Every %d day(s).</source>
        <translation>Täglich. Alle %d Tag(e).</translation>
    </message>
    <message>
        <source>Weekly. Every %d week(s).</source>
        <translation>Wöchentlich. Alle %d Woche(n).</translation>
    </message>
    <message>
        <source>Monthly. Every %d month(s).</source>
        <translation>Monatlich. Alle %d Monat(e).</translation>
    </message>
    <message>
        <source>Yearly. Every %d year(s).</source>
        <translation>Jährlich. Alle %d Jahr(e).</translation>
    </message>
</context>
<context>
    <name>TEditMCCMNCForm</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Add one more</source>
        <translation>Weiteren hinzufügen</translation>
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
    <name>TEditNokiaForm</name>
    <message>
        <source>New event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Event type:</source>
        <translation>Terminart:</translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation>Anfangsdatum:</translation>
    </message>
    <message>
        <source>Press to select the date</source>
        <translation>Klicken, um das Datum zu wählen</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Anfangszeit:</translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation>Enddatum:</translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation>Endzeit:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Select from Phonebook</source>
        <translation>Aus dem Telefonbuch wählen</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Alarm date</source>
        <translation>Datum der Erinnerung</translation>
    </message>
    <message>
        <source>Alarm time</source>
        <translation>Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Alarm lead time</source>
        <translation>Vorlaufzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Recurrence:</source>
        <translation>Wiederholung:</translation>
    </message>
    <message>
        <source>Recurrence properties (emulation)</source>
        <translation>Wiederholungseigenschaften (Emulation)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <source>Occasion:</source>
        <translation>Anlass:</translation>
    </message>
    <message>
        <source>Recurrence option valid only when entry has same start and end date</source>
        <translation>Die Wiederholung ist nur möglich, wenn der Eintrag am selben Tag beginnt und endet</translation>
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
    <name>TEditSEForm</name>
    <message>
        <source>New event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Event type:</source>
        <translation>Terminart:</translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation>Anfangsdatum:</translation>
    </message>
    <message>
        <source>Press to select the date</source>
        <translation>Klicken, um das Datum zu wählen</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Anfangszeit:</translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation>Enddatum:</translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation>Endzeit:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Select from Phonebook</source>
        <translation>Aus dem Telefonbuch wählen</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Alarm date</source>
        <translation>Datum der Erinnerung</translation>
    </message>
    <message>
        <source>Alarm time</source>
        <translation>Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Alarm lead time</source>
        <translation>Vorlaufzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Recurrence:</source>
        <translation>Wiederholung:</translation>
    </message>
    <message>
        <source>Recurrence properties (emulation)</source>
        <translation>Wiederholungseigenschaften (Emulation)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
</context>
<context>
    <name>TEditTaskForm</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Complete task</source>
        <translation>Aufgabe erledigt</translation>
    </message>
    <message>
        <source>Task text</source>
        <translation>Text der Aufgabe</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Text der Notiz</translation>
    </message>
    <message>
        <source> Task settings  </source>
        <translation> Aufgabeneinstellungen  </translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation>Anfangsdatum:</translation>
    </message>
    <message>
        <source>Select start date</source>
        <translation>Anfangsdatum wählen</translation>
    </message>
    <message>
        <source>Due Date:</source>
        <translation>Fälligkeitsdatum:</translation>
    </message>
    <message>
        <source>Select due date</source>
        <translation>Fälligkeitsdatum wählen</translation>
    </message>
    <message>
        <source>Alarm:</source>
        <translation>Erinnerung:</translation>
    </message>
    <message>
        <source>Select alarm date</source>
        <translation>Datum der Erinnerung wählen</translation>
    </message>
    <message>
        <source>Alarm time</source>
        <translation>Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <source>  Priority  </source>
        <translation>  Priorität  </translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFavoritesForm</name>
    <message>
        <source>Organize Favorites</source>
        <translation>Favoriten verwalten</translation>
    </message>
    <message>
        <source>To add a phone number to &lt;B&gt;Favorites, &lt;/B&gt;check the item in the list. To delete a phone number from &lt;B&gt;Faforites&lt;/B&gt;, uncheck the item in the list.</source>
        <translation>Um eine Telefonnummer zu den &lt;B&gt;Favoriten &lt;/B&gt;hinzuzufügen, setzen Sie das Häkchen in der Liste. Um eine Telefonnummer aus den &lt;B&gt;Favoriten&lt;/B&gt; zu entfernen, entfernen Sie das Häkchen.</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TFilterByDuration</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Show events after :</source>
        <translation>Einträge anzeigen nach:</translation>
    </message>
    <message>
        <source>Show events after date</source>
        <translation>Einträge nach diesem Datum anzeigen</translation>
    </message>
    <message>
        <source>Show events after time</source>
        <translation>Einträge nach dieser Uhrzeit anzeigen</translation>
    </message>
    <message>
        <source>Show events before :</source>
        <translation>Einträge anzeigen vor:</translation>
    </message>
    <message>
        <source>Show events before date</source>
        <translation>Einträge vor diesem Datum anzeigen</translation>
    </message>
    <message>
        <source>Show events before time</source>
        <translation>Einträge vor dieser Uhrzeit anzeigen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFilterByNameForm</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Show events for the following numbers:</source>
        <translation>Einträge für folgende Nummern anzeigen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TGalleryFilesModel</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>Dateipfad</translation>
    </message>
</context>
<context>
    <name>TGalleryFolderPane</name>
    <message>
        <source>Images and Photos</source>
        <translation>Bilder und Fotos</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Melodies and Sounds</source>
        <translation>Melodien und Klänge</translation>
    </message>
    <message>
        <source>Video clips</source>
        <translation>Videoclips</translation>
    </message>
    <message>
        <source>Small preview</source>
        <translation>Kleine Vorschau</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
</context>
<context>
    <name>TGalleryFoldersModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Total Files</source>
        <translation>Dateien gesamt</translation>
    </message>
    <message>
        <source>Total Size</source>
        <translation>Gesamtgröße</translation>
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
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Switch to Tree View&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Zur Baumansicht wechseln&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Switch to Tree View</source>
        <translation>Zur Baumansicht wechseln</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Read All Gallery&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Ganze Galerie lesen&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Read All Gallery</source>
        <translation>Ganze Galerie lesen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Images and Photos</source>
        <translation>Bilder und Fotos</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Melodies and Sounds</source>
        <translation>Melodien und Klänge</translation>
    </message>
    <message>
        <source>Video clips</source>
        <translation>Videoclips</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturansichten</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Local Disk (C:)</source>
        <translation>Lokaler Datenträger (C:)</translation>
    </message>
    <message>
        <source>Phone memory used</source>
        <translation>Belegter Telefonspeicher</translation>
    </message>
    <message>
        <source>Flash Disk</source>
        <translation>Flash-Speicher</translation>
    </message>
    <message>
        <source>Flash card used</source>
        <translation>Belegte Speicherkarte</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;View all images&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Alle Bilder anzeigen&lt;/a&gt;</translation>
    </message>
    <message>
        <source>View all images</source>
        <translation>Alle Bilder anzeigen</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;View all melodies&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Alle Melodien anzeigen&lt;/a&gt;</translation>
    </message>
    <message>
        <source>View all melodies</source>
        <translation>Alle Melodien anzeigen</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;View all videos&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Alle Videos anzeigen&lt;/a&gt;</translation>
    </message>
    <message>
        <source>View all videos</source>
        <translation>Alle Videos anzeigen</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Go to images&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Zu den Bildern&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Go to images</source>
        <translation>Zu den Bildern</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Go to melodies&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Zu den Melodien&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Go to melodies</source>
        <translation>Zu den Melodien</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Go to video clips&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;Zu den Videoclips&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Go to video clips</source>
        <translation>Zu den Videoclips</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Read images information</source>
        <translation>Bildinformationen lesen</translation>
    </message>
    <message>
        <source>Read current image</source>
        <translation>Aktuelles Bild lesen</translation>
    </message>
    <message>
        <source>Read selected images</source>
        <translation>Ausgewählte Bilder lesen</translation>
    </message>
    <message>
        <source>Read all images</source>
        <translation>Alle Bilder lesen</translation>
    </message>
    <message>
        <source>Save selected image(s)...</source>
        <translation>Ausgewählte Bilder speichern...</translation>
    </message>
    <message>
        <source>Save all images...</source>
        <translation>Alle Bilder speichern...</translation>
    </message>
    <message>
        <source>Add new image</source>
        <translation>Neues Bild hinzufügen</translation>
    </message>
    <message>
        <source>Delete selected images</source>
        <translation>Ausgewählte Bilder löschen</translation>
    </message>
    <message>
        <source>Delete ALL images</source>
        <translation>ALLE Bilder löschen</translation>
    </message>
    <message>
        <source>Save selected images</source>
        <translation>Ausgewählte Bilder speichern</translation>
    </message>
    <message>
        <source>Read melodies information</source>
        <translation>Melodieinformationen lesen</translation>
    </message>
    <message>
        <source>Read current melody</source>
        <translation>Aktuelle Melodie lesen</translation>
    </message>
    <message>
        <source>Read selected melodies</source>
        <translation>Ausgewählte Melodien lesen</translation>
    </message>
    <message>
        <source>Read all melodies</source>
        <translation>Alle Melodien lesen</translation>
    </message>
    <message>
        <source>Save selected melodies...</source>
        <translation>Ausgewählte Melodien speichern...</translation>
    </message>
    <message>
        <source>Save all melodies...</source>
        <translation>Alle Melodien speichern...</translation>
    </message>
    <message>
        <source>Add new melody</source>
        <translation>Neue Melodie hinzufügen</translation>
    </message>
    <message>
        <source>Delete selected melodies</source>
        <translation>Ausgewählte Melodien löschen</translation>
    </message>
    <message>
        <source>Delete ALL melodies</source>
        <translation>ALLE Melodien löschen</translation>
    </message>
    <message>
        <source>Save selected melodies</source>
        <translation>Ausgewählte Melodien speichern</translation>
    </message>
    <message>
        <source>Read videos information</source>
        <translation>Videoinformationen lesen</translation>
    </message>
    <message>
        <source>Read current video</source>
        <translation>Aktuelles Video lesen</translation>
    </message>
    <message>
        <source>Read selected videos</source>
        <translation>Ausgewählte Videos lesen</translation>
    </message>
    <message>
        <source>Read all videos</source>
        <translation>Alle Videos lesen</translation>
    </message>
    <message>
        <source>Save selected videos...</source>
        <translation>Ausgewählte Videos speichern...</translation>
    </message>
    <message>
        <source>Save all videos...</source>
        <translation>Alle Videos speichern...</translation>
    </message>
    <message>
        <source>Add new video</source>
        <translation>Neues Video hinzufügen</translation>
    </message>
    <message>
        <source>Delete selected videos</source>
        <translation>Ausgewählte Videos löschen</translation>
    </message>
    <message>
        <source>Delete ALL videos</source>
        <translation>ALLE Videos löschen</translation>
    </message>
    <message>
        <source>Save selected videos</source>
        <translation>Ausgewählte Videos speichern</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>Eine Ebene nach oben</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create new folder</source>
        <translation>Neuen Ordner anlegen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Show preview panel</source>
        <translation>Vorschaubereich anzeigen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Sort by name</source>
        <translation>Nach Namen sortieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>Show full-screen</source>
        <translation>Vollbild anzeigen</translation>
    </message>
    <message>
        <source>Send by e-mail...</source>
        <translation>Per E-Mail senden...</translation>
    </message>
    <message>
        <source>Set as wallpaper</source>
        <translation>Als Hintergrundbild festlegen</translation>
    </message>
    <message>
        <source>Set as operator logo</source>
        <translation>Als Betreiberlogo festlegen</translation>
    </message>
    <message>
        <source>Dimensions: %1 x %2</source>
        <translation>Abmessungen: %1 x %2</translation>
    </message>
    <message>
        <source>Size: %1 Kb</source>
        <translation>Größe: %1 KB</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Read folder information</source>
        <translation>Ordnerinformationen lesen</translation>
    </message>
    <message>
        <source>Read folder files</source>
        <translation>Dateien des Ordners lesen</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>New folder...</source>
        <translation>Neuer Ordner...</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Folder commands</source>
        <translation>Ordnerbefehle</translation>
    </message>
    <message>
        <source>Image %1 of %2</source>
        <translation>Bild %1 von %2</translation>
    </message>
    <message>
        <source>Melody %1 of %2</source>
        <translation>Melodie %1 von %2</translation>
    </message>
    <message>
        <source>Video %1 of %2</source>
        <translation>Video %1 von %2</translation>
    </message>
    <message>
        <source>Total images: %1</source>
        <translation>Bilder gesamt: %1</translation>
    </message>
    <message>
        <source>Total melodies: %1</source>
        <translation>Melodien gesamt: %1</translation>
    </message>
    <message>
        <source>Total videos: %1</source>
        <translation>Videos gesamt: %1</translation>
    </message>
    <message>
        <source>There are  &lt;B&gt;&lt;U&gt;%1 images&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon sind  &lt;B&gt;&lt;U&gt;%1 Bilder&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>There are  &lt;B&gt;&lt;U&gt;%1 melodies&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon sind  &lt;B&gt;&lt;U&gt;%1 Melodien&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>There are  &lt;B&gt;&lt;U&gt;%1 video clips&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon sind  &lt;B&gt;&lt;U&gt;%1 Videoclips&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>There is  &lt;B&gt;&lt;U&gt;1 image&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon ist  &lt;B&gt;&lt;U&gt;1 Bild&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>There is  &lt;B&gt;&lt;U&gt;1 melody&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon ist  &lt;B&gt;&lt;U&gt;1 Melodie&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>There is  &lt;B&gt;&lt;U&gt;1 video clip&lt;/U&gt;&lt;/B&gt;  in your phone</source>
        <translation>Auf Ihrem Telefon ist  &lt;B&gt;&lt;U&gt;1 Videoclip&lt;/U&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>Loading thumbnails</source>
        <translation>Miniaturansichten werden geladen</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Zoom (relative to 640x480)</source>
        <translation>Zoom (bezogen auf 640x480)</translation>
    </message>
    <message>
        <source>Reading image &quot;%1&quot;, part %2 of %3</source>
        <translation>Bild „%1“ wird gelesen, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Reading melody &quot;%1&quot;, part %2 of %3</source>
        <translation>Melodie „%1“ wird gelesen, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Reading video &quot;%1&quot;, part %2 of %3</source>
        <translation>Video „%1“ wird gelesen, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Writing image &quot;%1&quot;, part %2 of %3</source>
        <translation>Bild „%1“ wird geschrieben, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Writing melody &quot;%1&quot;, part %2 of %3</source>
        <translation>Melodie „%1“ wird geschrieben, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Writing video &quot;%1&quot;, part %2 of %3</source>
        <translation>Video „%1“ wird geschrieben, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Deleting image &quot;%1&quot;, part %2 of %3</source>
        <translation>Bild „%1“ wird gelöscht, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Deleting melody &quot;%1&quot;, part %2 of %3</source>
        <translation>Melodie „%1“ wird gelöscht, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Deleting video &quot;%1&quot;, part %2 of %3</source>
        <translation>Video „%1“ wird gelöscht, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Reading images (%1 of %2)</source>
        <translation>Bilder werden gelesen (%1 von %2)</translation>
    </message>
    <message>
        <source>Reading melodies (%1 of %2)</source>
        <translation>Melodien werden gelesen (%1 von %2)</translation>
    </message>
    <message>
        <source>Reading videos (%1 of %2)</source>
        <translation>Videos werden gelesen (%1 von %2)</translation>
    </message>
    <message>
        <source>Writing images (%1 of %2)</source>
        <translation>Bilder werden geschrieben (%1 von %2)</translation>
    </message>
    <message>
        <source>Writing melodies (%1 of %2)</source>
        <translation>Melodien werden geschrieben (%1 von %2)</translation>
    </message>
    <message>
        <source>Writing videos (%1 of %2)</source>
        <translation>Videos werden geschrieben (%1 von %2)</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Datei umbenennen</translation>
    </message>
    <message>
        <source>Type new name for this file:</source>
        <translation>Neuen Namen für diese Datei eingeben:</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Phone memory</source>
        <translation>Telefonspeicher</translation>
    </message>
    <message>
        <source>Flash card</source>
        <translation>Speicherkarte</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Switch to List View</source>
        <translation>Zur Listenansicht wechseln</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the folder?</source>
        <translation>Möchten Sie den Ordner wirklich löschen?</translation>
    </message>
    <message>
        <source>Besides the files shown here it holds 1 other file, which is deleted too.</source>
        <translation>Außer den hier gezeigten Dateien enthält er 1 weitere Datei, die ebenfalls gelöscht wird.</translation>
    </message>
    <message>
        <source>Besides the files shown here it holds %1 other files, which are deleted too.</source>
        <translation>Außer den hier gezeigten Dateien enthält er %1 weitere Dateien, die ebenfalls gelöscht werden.</translation>
    </message>
    <message>
        <source>Deleting items...</source>
        <translation>Elemente werden gelöscht...</translation>
    </message>
    <message>
        <source>Deleting item %1 of %2. Deleted: %3</source>
        <translation>Element %1 von %2 wird gelöscht. Gelöscht: %3</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the file?</source>
        <translation>Möchten Sie die Datei wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 items?</source>
        <translation>Möchten Sie %1 Elemente wirklich löschen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Phone is busy. Try again after a time.</source>
        <translation>Das Telefon ist beschäftigt. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; was deleted only in part: the phone would not delete &quot;%2&quot;. %3</source>
        <translation>Der Ordner „%1“ wurde nur teilweise gelöscht: Das Telefon hat „%2“ nicht gelöscht. %3</translation>
    </message>
    <message>
        <source>Cannot delete &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>Folder &quot;%1&quot; already exists. Do you wish to read the folder to get it&apos;s content?</source>
        <translation>Der Ordner „%1“ existiert bereits. Möchten Sie den Ordner lesen, um seinen Inhalt zu erhalten?</translation>
    </message>
    <message>
        <source>See also:</source>
        <translation>Siehe auch:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not opened: it holds no picture, sound or video.</source>
        <translation>„%1“ wurde nicht geöffnet: Die Datei enthält weder Bild noch Klang noch Video.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not opened: no program of this computer plays it.</source>
        <translation>„%1“ wurde nicht geöffnet: Kein Programm dieses Computers kann sie abspielen.</translation>
    </message>
    <message>
        <source>The file on the phone and its copy on the computer were kept.</source>
        <translation>Die Datei auf dem Telefon und ihre Kopie auf dem Computer wurden beibehalten.</translation>
    </message>
    <message>
        <source>Moving files to &quot;%1&quot; folder</source>
        <translation>Dateien werden in den Ordner „%1“ verschoben</translation>
    </message>
    <message>
        <source>Moving item &quot;%1&quot;</source>
        <translation>Element „%1“ wird verschoben</translation>
    </message>
    <message>
        <source>Open melody file</source>
        <translation>Melodiedatei öffnen</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|All Sounds (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma;*.mxmf)|*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.wma;*.mxmf|Binary ringtones (*.rng)|*.rng|MIDI files (*.mid)|*.mid|Wave files (*.wav)|*.wav|Adaptive Multi-Rate Wideband files (*.amr;*.awb)|*.amr;*.awb|MP3 files (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audio files (*.au)|*.au|RealMedia audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|Windows Media Audio File (*.wma)|*.wma|Mobile XMF File Format (*.mxmf)|*.mxmf</source>
        <translation>Alle Dateien (*.*)|*.*|Alle Klänge (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma;*.mxmf)|*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.wma;*.mxmf|Binäre Klingeltöne (*.rng)|*.rng|MIDI-Dateien (*.mid)|*.mid|Wave-Dateien (*.wav)|*.wav|Adaptive-Multi-Rate-Wideband-Dateien (*.amr;*.awb)|*.amr;*.awb|MP3-Dateien (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audiodateien (*.au)|*.au|RealMedia-Audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|Windows-Media-Audiodatei (*.wma)|*.wma|Mobile-XMF-Datei (*.mxmf)|*.mxmf</translation>
    </message>
    <message>
        <source>Open video file</source>
        <translation>Videodatei öffnen</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|All Videos (*.3gp;*.avi;*.mpg;*.ram;*.rm)|*.3gp;*.avi;*.mpg;*ram;*rm|3GP videos (*.3gp)|*.3gp|AVI files (*.avi)|*.avi|MPEG files (*.mpg;*.mp4)|*.mpg;*.mp4|RAM (*.ram)|*.ram|RM (*.rm)|*.rm</source>
        <translation>Alle Dateien (*.*)|*.*|Alle Videos (*.3gp;*.avi;*.mpg;*.ram;*.rm)|*.3gp;*.avi;*.mpg;*ram;*rm|3GP-Videos (*.3gp)|*.3gp|AVI-Dateien (*.avi)|*.avi|MPEG-Dateien (*.mpg;*.mp4)|*.mpg;*.mp4|RAM (*.ram)|*.ram|RM (*.rm)|*.rm</translation>
    </message>
    <message>
        <source>Open image file</source>
        <translation>Bilddatei öffnen</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|All Picture Files (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|CompuServe GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|Nokia Operator Logo (*.nol)|*.nol|Nokia Group Graphic (*.ngg)|*.ngg|Over The Air Graphic (*.ota)|*.ota</source>
        <translation>Alle Dateien (*.*)|*.*|Alle Bilddateien (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|CompuServe-GIF-Bild (*.gif)|*.gif|JPEG-Bilddatei (*.jpg)|*.jpg|JPEG-Bilddatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Symbole (*.ico)|*.ico|Erweiterte Metadateien (*.emf)|*.emf|Metadateien (*.wmf)|*.wmf|Nokia-Betreiberlogo (*.nol)|*.nol|Nokia-Gruppengrafik (*.ngg)|*.ngg|Over-The-Air-Grafik (*.ota)|*.ota</translation>
    </message>
    <message>
        <source>No sound devices are present in the system!</source>
        <translation>Im System sind keine Audiogeräte vorhanden!</translation>
    </message>
    <message>
        <source>Deleting item &quot;%1&quot;</source>
        <translation>Element „%1“ wird gelöscht</translation>
    </message>
    <message>
        <source>Connection lost. Data reading process incomplete.</source>
        <translation>Verbindung unterbrochen. Die Daten wurden nicht vollständig gelesen.</translation>
    </message>
    <message>
        <source>The files read before were kept on the computer.</source>
        <translation>Die zuvor gelesenen Dateien wurden auf dem Computer beibehalten.</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Save melody to file</source>
        <translation>Melodie in Datei speichern</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|All Sounds (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma)|*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma|Binary ringtones (*.rng)|*.rng|MIDI files (*.mid)|*.mid|Wave files (*.wav)|*.wav|Adaptive Multi-Rate Wideband files (*.amr;*.awb)|*.amr;*.awb|MP3 files (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audio files (*.au)|*.au|RealMedia audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|Windows Media Audio File (*.wma)|*.wma</source>
        <translation>Alle Dateien (*.*)|*.*|Alle Klänge (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma)|*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma|Binäre Klingeltöne (*.rng)|*.rng|MIDI-Dateien (*.mid)|*.mid|Wave-Dateien (*.wav)|*.wav|Adaptive-Multi-Rate-Wideband-Dateien (*.amr;*.awb)|*.amr;*.awb|MP3-Dateien (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audiodateien (*.au)|*.au|RealMedia-Audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|Windows-Media-Audiodatei (*.wma)|*.wma</translation>
    </message>
    <message>
        <source>Save video to file</source>
        <translation>Video in Datei speichern</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|3GP videos (*.3gp)|*.3gp|MPEG-4 videos (*.mp4)|*.mp4</source>
        <translation>Alle Dateien (*.*)|*.*|3GP-Videos (*.3gp)|*.3gp|MPEG-4-Videos (*.mp4)|*.mp4</translation>
    </message>
    <message>
        <source>Save image to file</source>
        <translation>Bild in Datei speichern</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*|JPEG Image File (*.jpg)|*.jpg|CompuServe GIF Image (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp</source>
        <translation>Alle Dateien (*.*)|*.*|JPEG-Bilddatei (*.jpg)|*.jpg|CompuServe-GIF-Bild (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp</translation>
    </message>
    <message>
        <source>Error saving %1 :</source>
        <translation>Fehler beim Speichern von %1:</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>File %1 is saved successfully</source>
        <translation>Die Datei %1 wurde erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>The file locked or already in use.</source>
        <translation>Die Datei ist gesperrt oder wird bereits verwendet.</translation>
    </message>
    <message>
        <source>Drive &quot;%1&quot; is read-only or not accessible</source>
        <translation>Das Laufwerk „%1“ ist schreibgeschützt oder nicht erreichbar</translation>
    </message>
    <message>
        <source>A filename cannot contain any of the following characters: \ / : * ? &quot; &lt; &gt; |</source>
        <translation>Ein Dateiname darf keines der folgenden Zeichen enthalten: \ / : * ? &quot; &lt; &gt; |</translation>
    </message>
    <message>
        <source>There is not enough space on drive &quot;%1&quot;.</source>
        <translation>Auf dem Laufwerk „%1“ ist nicht genügend Speicherplatz frei.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Connection lost. The files not written stay on the computer only.</source>
        <translation>Verbindung unterbrochen. Die nicht geschriebenen Dateien befinden sich nur auf dem Computer.</translation>
    </message>
    <message>
        <source>Files already on the phone under these names were kept as they were.</source>
        <translation>Dateien, die unter diesen Namen bereits auf dem Telefon waren, wurden unverändert beibehalten.</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>There are no files in this view</source>
        <translation>In dieser Ansicht gibt es keine Dateien</translation>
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
    <message>
        <source>Mobile Disk</source>
        <translation>Mobiler Datenträger</translation>
    </message>
    <message>
        <source>%1 Image</source>
        <translation>%1-Bild</translation>
    </message>
    <message>
        <source>%1 media file</source>
        <translation>%1-Mediendatei</translation>
    </message>
    <message>
        <source>Total files: %1</source>
        <translation>Dateien gesamt: %1</translation>
    </message>
    <message>
        <source>Total size: %1</source>
        <translation>Gesamtgröße: %1</translation>
    </message>
    <message>
        <source>Phone memory: %1</source>
        <translation>Telefonspeicher: %1</translation>
    </message>
    <message>
        <source>Flash card: %1</source>
        <translation>Speicherkarte: %1</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>Laufwerk: %1</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>ROOT</source>
        <translation>Stammordner</translation>
    </message>
    <message>
        <source>Total size: %1 KB</source>
        <translation>Gesamtgröße: %1 KB</translation>
    </message>
    <message>
        <source>Total capacity: %1 Kb</source>
        <translation>Gesamtkapazität: %1 KB</translation>
    </message>
    <message>
        <source>Free: %1 Kb</source>
        <translation>Frei: %1 KB</translation>
    </message>
    <message>
        <source>Used: %1 Kb</source>
        <translation>Belegt: %1 KB</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>nicht installiert</translation>
    </message>
    <message>
        <source>Total size: &lt;B&gt;%1 Kb&lt;/B&gt;</source>
        <translation>Gesamtgröße: &lt;B&gt;%1 KB&lt;/B&gt;</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht umbenannt werden: %2</translation>
    </message>
    <message>
        <source>A file with the name you specified already exists. Specify a different filename.</source>
        <translation>Eine Datei mit diesem Namen existiert bereits. Bitte geben Sie einen anderen Dateinamen an.</translation>
    </message>
    <message>
        <source>Error deleting &quot;%1&quot;. Unknown error.</source>
        <translation>Fehler beim Löschen von „%1“. Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>A folder with the name you specified already exists. Specify a different filename.</source>
        <translation>Ein Ordner mit diesem Namen existiert bereits. Bitte geben Sie einen anderen Namen an.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>Writing wallpaper image...</source>
        <translation>Hintergrundbild wird geschrieben...</translation>
    </message>
    <message>
        <source>%1 was set successfully as a operator logo! Note, you should restart your phone to see new wallpaper.</source>
        <translation>%1 wurde erfolgreich als Betreiberlogo festgelegt! Hinweis: Starten Sie Ihr Telefon neu, um das neue Hintergrundbild zu sehen.</translation>
    </message>
    <message>
        <source>%1 was set successfully as a wallpaper!</source>
        <translation>%1 wurde erfolgreich als Hintergrundbild festgelegt!</translation>
    </message>
    <message>
        <source>Not enough phone memory space. Do you want to cancel writing process?</source>
        <translation>Nicht genügend Speicher im Telefon. Möchten Sie das Schreiben abbrechen?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be replaced to the end. The phone keeps its old file whole; at the next connection it goes if the new file took its name, else it takes its name again.</source>
        <translation>„%1“ konnte nicht vollständig ersetzt werden. Das Telefon behält seine alte Datei unversehrt; bei der nächsten Verbindung wird sie gelöscht, wenn die neue Datei ihren Namen übernommen hat, sonst erhält sie ihren Namen zurück.</translation>
    </message>
    <message>
        <source>Connection lost.</source>
        <translation>Verbindung unterbrochen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; may not have taken its name: the phone&apos;s last answer was lost. Read the folder again once the phone is connected.</source>
        <translation>„%1“ hat seinen Namen möglicherweise nicht erhalten: Die letzte Antwort des Telefons ging verloren. Lesen Sie den Ordner erneut, sobald das Telefon verbunden ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; may have been replaced: the phone&apos;s answer was lost as the new file took its name. At the next connection the old file goes if the new one has its name, else it takes its name again, and you are told which.</source>
        <translation>„%1“ wurde möglicherweise ersetzt: Die Antwort des Telefons ging verloren, als die neue Datei ihren Namen erhielt. Bei der nächsten Verbindung wird die alte Datei gelöscht, wenn die neue ihren Namen hat, sonst erhält sie ihren Namen zurück, und Sie erfahren, was geschah.</translation>
    </message>
    <message>
        <source>Writes to the phone cut off earlier left files behind:</source>
        <translation>Früher unterbrochene Schreibvorgänge haben Dateien auf dem Telefon hinterlassen:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was replaced: the new file had taken its name, and the old file set aside as &quot;%2&quot; was deleted.</source>
        <translation>„%1“ wurde ersetzt: Die neue Datei hatte ihren Namen erhalten, und die als „%2“ beiseitegelegte alte Datei wurde gelöscht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not replaced: the new file had not taken its name, and the old file has it again.</source>
        <translation>„%1“ wurde nicht ersetzt: Die neue Datei hatte ihren Namen nicht erhalten, und die alte Datei trägt ihn wieder.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was left as it is: it was written to another memory card than the one in the phone now. It is settled when that card is back.</source>
        <translation>„%1“ blieb unverändert: Die Datei wurde auf eine andere Speicherkarte geschrieben als die, die jetzt im Telefon steckt. Sie wird bereinigt, sobald diese Karte wieder eingesetzt ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was left as it is: a write cut off on a memory card left it, and the card in the phone now cannot be proved the one written to. If it is not your own file, delete it yourself.</source>
        <translation>„%1“ blieb unverändert: Ein unterbrochener Schreibvorgang auf einer Speicherkarte hat sie hinterlassen, und es lässt sich nicht belegen, dass die Karte im Telefon dieselbe ist. Wenn es nicht Ihre eigene Datei ist, löschen Sie sie selbst.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was written; the phone&apos;s last answer was lost.</source>
        <translation>„%1“ wurde geschrieben; die letzte Antwort des Telefons ging verloren.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was replaced; the phone&apos;s last answer was lost.</source>
        <translation>„%1“ wurde ersetzt; die letzte Antwort des Telefons ging verloren.</translation>
    </message>
    <message>
        <source>Cannot move &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht verschoben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was copied to &quot;%2&quot;, but stays where it was: %3</source>
        <translation>„%1“ wurde nach „%2“ kopiert, bleibt aber, wo es war: %3</translation>
    </message>
    <message>
        <source>Connection lost. The files not moved stay where they were.</source>
        <translation>Verbindung unterbrochen. Die nicht verschobenen Dateien bleiben, wo sie waren.</translation>
    </message>
    <message>
        <source>The phone&apos;s answer was lost; the folder is read again at the next connection.</source>
        <translation>Die Antwort des Telefons ging verloren; der Ordner wird bei der nächsten Verbindung erneut gelesen.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been renamed to &quot;%2&quot;.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise in „%2“ umbenannt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was copied to &quot;%2&quot; and may have been deleted where it was.</source>
        <translation>„%1“ wurde nach „%2“ kopiert und am alten Ort möglicherweise gelöscht.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been deleted.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise gelöscht.</translation>
    </message>
    <message>
        <source>Connection lost. The folder &quot;%1&quot; may have been made.</source>
        <translation>Verbindung unterbrochen. Der Ordner „%1“ wurde möglicherweise angelegt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a file or folder.</source>
        <translation>„%1“ kann nicht der Name einer Datei oder eines Ordners sein.</translation>
    </message>
    <message>
        <source>Connection lost. The files not deleted stay on the phone.</source>
        <translation>Verbindung unterbrochen. Die nicht gelöschten Dateien bleiben auf dem Telefon.</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot;: the phone no longer has this file.</source>
        <translation>„%1“ kann nicht umbenannt werden: Das Telefon hat diese Datei nicht mehr.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been copied over the file of that name in &quot;%2&quot;; it stays where it was.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise über die gleichnamige Datei in „%2“ kopiert; die Datei bleibt, wo sie war.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been copied to &quot;%2&quot;; it stays where it was.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise nach „%2“ kopiert; die Datei bleibt, wo sie war.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been moved over the file of that name in &quot;%2&quot;.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise über die gleichnamige Datei in „%2“ verschoben.</translation>
    </message>
    <message>
        <source>Connection lost. &quot;%1&quot; may have been moved to &quot;%2&quot;.</source>
        <translation>Verbindung unterbrochen. „%1“ wurde möglicherweise nach „%2“ verschoben.</translation>
    </message>
    <message>
        <source>Connection lost. The folder &quot;%1&quot; and the files in it may have been deleted, in whole or in part.</source>
        <translation>Verbindung unterbrochen. Der Ordner „%1“ und die Dateien darin wurden möglicherweise ganz oder teilweise gelöscht.</translation>
    </message>
    <message>
        <source>Gallery tools</source>
        <translation>Galerie-Werkzeuge</translation>
    </message>
    <message>
        <source>The memory card in the phone is not the card this was listed on, and nothing was done on it. The gallery now shows the card in the phone.</source>
        <translation>Die Speicherkarte im Telefon ist nicht die Karte, von der dies gelesen wurde; auf ihr wurde nichts geändert. Die Galerie zeigt jetzt die Karte im Telefon.</translation>
    </message>
    <message>
        <source>%1 of %2 melodies added successfully</source>
        <translation>%1 von %2 Melodien wurden erfolgreich hinzugefügt</translation>
    </message>
    <message>
        <source>%1 of %2 videos added successfully</source>
        <translation>%1 von %2 Videos wurden erfolgreich hinzugefügt</translation>
    </message>
    <message>
        <source>%1 of %2 images added successfully.</source>
        <translation>%1 von %2 Bildern wurden erfolgreich hinzugefügt.</translation>
    </message>
    <message>
        <source>To playback the video you need read it from the phone. Proceed?</source>
        <translation>Um das Video abzuspielen, müssen Sie es vom Telefon lesen. Fortfahren?</translation>
    </message>
    <message>
        <source>To playback the melody you need read it from the phone. Proceed?</source>
        <translation>Um die Melodie abzuspielen, müssen Sie sie vom Telefon lesen. Fortfahren?</translation>
    </message>
    <message>
        <source>%1 of %2 melodies saved successfully</source>
        <translation>%1 von %2 Melodien wurden erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>%1 of %2 videos saved successfully</source>
        <translation>%1 von %2 Videos wurden erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>%1 of %2 images saved successfully.</source>
        <translation>%1 von %2 Bildern wurden erfolgreich gespeichert.</translation>
    </message>
    <message>
        <source>Select directory to save melodies</source>
        <translation>Ordner zum Speichern der Melodien wählen</translation>
    </message>
    <message>
        <source>Select directory to save videos</source>
        <translation>Ordner zum Speichern der Videos wählen</translation>
    </message>
    <message>
        <source>Select directory to save images</source>
        <translation>Ordner zum Speichern der Bilder wählen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the folder? What it holds could not be read from the phone: every file in it is deleted too, also those not shown here.</source>
        <translation>Möchten Sie den Ordner wirklich löschen? Sein Inhalt konnte nicht vom Telefon gelesen werden: Jede Datei darin wird mitgelöscht, auch die hier nicht angezeigten.</translation>
    </message>
    <message>
        <source>the phone no longer has this file.</source>
        <translation>Das Telefon hat diese Datei nicht mehr.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>TGalleryPie</name>
    <message>
        <source>%1% used</source>
        <translation>%1 % belegt</translation>
    </message>
</context>
<context>
    <name>TGalleryPreviewPanel</name>
    <message>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erstes</translation>
    </message>
    <message>
        <source>First Image</source>
        <translation>Erstes Bild</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous Image</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Next Image</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letztes</translation>
    </message>
    <message>
        <source>Last Image</source>
        <translation>Letztes Bild</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit Image</source>
        <translation>Bild einpassen</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>An Breite anpassen</translation>
    </message>
    <message>
        <source>Fit Height</source>
        <translation>An Höhe anpassen</translation>
    </message>
    <message>
        <source>Read file</source>
        <translation>Datei lesen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close preview</source>
        <translation>Vorschau schließen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>No image to display</source>
        <translation>Kein Bild zum Anzeigen</translation>
    </message>
    <message>
        <source>The image currently unavailable</source>
        <translation>Das Bild ist zurzeit nicht verfügbar</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Image Attributes</source>
        <translation>Bildattribute</translation>
    </message>
    <message>
        <source>Dimensions:</source>
        <translation>Abmessungen:</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Speicherort:</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>&lt;FONT size=&quot;9&quot;&gt;&lt;/FONT&gt;The image currently unavaliable.To view the image you should &lt;a href=&quot; &quot;&gt;&lt;FONT color=&quot;#FF0000&quot;&gt;download&lt;/FONT&gt;&lt;/a&gt; it from the phone. &lt;BR&gt;&lt;BR&gt;Please, press &lt;B&gt;Read file&lt;/B&gt; button on the toolbar.</source>
        <translation>&lt;FONT size=&quot;9&quot;&gt;&lt;/FONT&gt;Das Bild ist zurzeit nicht verfügbar. Um es anzuzeigen, müssen Sie es vom Telefon &lt;a href=&quot; &quot;&gt;&lt;FONT color=&quot;#FF0000&quot;&gt;herunterladen&lt;/FONT&gt;&lt;/a&gt;. &lt;BR&gt;&lt;BR&gt;Bitte klicken Sie in der Symbolleiste auf &lt;B&gt;Datei lesen&lt;/B&gt;.</translation>
    </message>
    <message>
        <source>Fit Window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>%1-bit color</source>
        <translation>%1-Bit-Farbe</translation>
    </message>
    <message>
        <source>Loading images...</source>
        <translation>Bilder werden geladen...</translation>
    </message>
    <message>
        <source>Can&apos;t show the image</source>
        <translation>Das Bild kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>%1 Image</source>
        <translation>%1-Bild</translation>
    </message>
    <message>
        <source>Unknown Type</source>
        <translation>Unbekannter Typ</translation>
    </message>
</context>
<context>
    <name>TGalleryThumbsList</name>
    <message>
        <source>Loading files...</source>
        <translation>Dateien werden geladen...</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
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
    <name>TImportChoose</name>
    <message>
        <source>Calendar selection</source>
        <translation>Kalenderauswahl</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TLogRecordsList</name>
    <message>
        <source>Log records</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Events log is empty due errors in load/save operations.<byte value="xd"/>But you can read data from phone to view actual information</source>
        <translation>Die Anrufliste ist leer, weil beim Laden oder Speichern Fehler aufgetreten sind.<byte value="xd"/>Sie können aber die Daten vom Telefon lesen, um die aktuellen Informationen zu sehen</translation>
    </message>
    <message>
        <source>There is nothing to display</source>
        <translation>Es gibt nichts anzuzeigen</translation>
    </message>
</context>
<context>
    <name>TLotusBookForm</name>
    <message>
        <source>Select Lotus Notes address book</source>
        <translation>Lotus Notes-Adressbuch wählen</translation>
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
    <name>TMainForm</name>
    <message>
        <source>Zandrel II ended unexpectedly the last time it ran: %1</source>
        <translation>Zandrel II wurde beim letzten Lauf unerwartet beendet: %1</translation>
    </message>
    <message>
        <source>%1, kept as %2</source>
        <translation>%1, aufbewahrt als %2</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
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
        <source>&amp;Phone</source>
        <translation>&amp;Telefon</translation>
    </message>
    <message>
        <source>Paths</source>
        <translation>Pfade</translation>
    </message>
    <message>
        <source>Add folder...</source>
        <translation>Ordner hinzufügen...</translation>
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
        <translation>Zum „Arbeitsordner“ machen</translation>
    </message>
    <message>
        <source>Remove...</source>
        <translation>Entfernen...</translation>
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
        <source>Load phone...</source>
        <translation>Telefon laden...</translation>
    </message>
    <message>
        <source>Save phone...</source>
        <translation>Telefon speichern...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Phone&amp;book</source>
        <translation>Telefon&amp;buch</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Write to phone</source>
        <translation>Auf das Telefon schreiben</translation>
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
        <source>Find...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Load from file...</source>
        <translation>Aus Datei laden...</translation>
    </message>
    <message>
        <source>Save to file...</source>
        <translation>In Datei speichern...</translation>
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
        <source>Tip of the day...</source>
        <translation>Tipp des Tages...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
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
        <source>%d contact(s) could not be read whole from the phone. They are read again at the next read.</source>
        <translation>%d Kontakt(e) konnten nicht vollständig vom Telefon gelesen werden. Sie werden beim nächsten Lesen erneut gelesen.</translation>
    </message>
    <message>
        <source>%d message(s) could not be read whole from the phone. Their former copies are kept; they are read again at the next read.</source>
        <translation>%d Nachricht(en) konnten nicht vollständig vom Telefon gelesen werden. Ihre bisherigen Kopien bleiben erhalten; sie werden beim nächsten Lesen erneut gelesen.</translation>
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
        <source>Can&apos;t read calendar memory parameters</source>
        <translation>Die Speicherparameter des Kalenders können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t read calendar now</source>
        <translation>Der Kalender kann jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t write calendar now</source>
        <translation>Der Kalender kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can&apos;t delete calendar now</source>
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
        <source>Can&apos;t read to-do list memory parameters</source>
        <translation>Die Speicherparameter der Aufgabenliste können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t read to-do list now</source>
        <translation>Die Aufgabenliste kann jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t write to-do list now</source>
        <translation>Die Aufgabenliste kann jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can&apos;t delete from to-do list now</source>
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
        <source>Error reading applications: </source>
        <translation>Fehler beim Lesen der Anwendungen: </translation>
    </message>
    <message>
        <source>The applications could not be read from the phone.</source>
        <translation>Die Anwendungen konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>Error reading call log: </source>
        <translation>Fehler beim Lesen des Anrufprotokolls: </translation>
    </message>
    <message>
        <source>The call log could not be read from the phone.</source>
        <translation>Das Anrufprotokoll konnte nicht vom Telefon gelesen werden.</translation>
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
        <source>Can&apos;t read Profiles memory parameters</source>
        <translation>Die Speicherparameter der Profile können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t read Profiles now</source>
        <translation>Die Profile können jetzt nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can&apos;t write Profiles now</source>
        <translation>Die Profile können jetzt nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Can&apos;t delete from Profiles now</source>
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
        <source> (1 phone)</source>
        <translation> (1 Telefon)</translation>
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
        <source>In other ways you&apos;ll lose phone data.</source>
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
        <source>The phone&apos;s data could not be saved.</source>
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
        <source>A read keeps the changes you have not written to the phone yet; where the phone changed the same entry too, yours is kept beside the phone&apos;s. Do you want to read all data from the phone?</source>
        <translation>Beim Lesen bleiben Ihre noch nicht auf das Telefon geschriebenen Änderungen erhalten; wo das Telefon denselben Eintrag ebenfalls geändert hat, bleibt Ihre Fassung neben der des Telefons erhalten. Möchten Sie alle Daten vom Telefon lesen?</translation>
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
        <source>It&apos;s highly recommended that you read all phone&apos;s data before starting Backup process. Press Yes to read all phone&apos;s data. If you are sure you have actual data read you may press No. If you want to cancel Backup process, press Cancel</source>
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
    <message>
        <source>Load MIDI file</source>
        <translation>MIDI-Datei laden</translation>
    </message>
    <message>
        <source>This phone cannot keep a password.</source>
        <translation>Dieses Telefon kann kein Kennwort speichern.</translation>
    </message>
    <message>
        <source>Reading file &quot;%1&quot;, part %2 of %3</source>
        <translation>Datei „%1“ wird gelesen, Teil %2 von %3</translation>
    </message>
    <message>
        <source>Reading &quot;%1&quot; messages information... (%2 of %3)</source>
        <translation>Informationen zu Nachrichten in „%1“ werden gelesen... (%2 von %3)</translation>
    </message>
    <message>
        <source>Reading &quot;%1&quot; files information... (%2)</source>
        <translation>Informationen zu Dateien in „%1“ werden gelesen... (%2)</translation>
    </message>
    <message>
        <source>This is a removable folder. </source>
        <translation>Dies ist ein Ordner auf einem Wechseldatenträger. </translation>
    </message>
    <message>
        <source>This folder is on CD-Rom. </source>
        <translation>Dieser Ordner befindet sich auf einer CD-ROM. </translation>
    </message>
    <message>
        <source>This is a network folder. </source>
        <translation>Dies ist ein Netzwerkordner. </translation>
    </message>
    <message>
        <source>This folder is not avaliable now. </source>
        <translation>Dieser Ordner ist zurzeit nicht verfügbar. </translation>
    </message>
    <message>
        <source>Sometimes it may not be available. </source>
        <translation>Er ist möglicherweise zeitweise nicht verfügbar. </translation>
    </message>
    <message>
        <source>This folder is readonly. </source>
        <translation>Dieser Ordner ist schreibgeschützt. </translation>
    </message>
    <message>
        <source>Continue switch active folder?</source>
        <translation>Trotzdem zum aktiven Ordner wechseln?</translation>
    </message>
    <message>
        <source>Can&apos;t switch to it.</source>
        <translation>Es kann nicht zu ihm gewechselt werden.</translation>
    </message>
    <message>
        <source>Do you wish to add it to the base anyway?</source>
        <translation>Möchten Sie ihn trotzdem der Liste hinzufügen?</translation>
    </message>
    <message>
        <source>Unable to set it as work folder.</source>
        <translation>Er kann nicht als Arbeitsordner festgelegt werden.</translation>
    </message>
    <message>
        <source>Are you sure you want make it work folder?</source>
        <translation>Möchten Sie ihn wirklich zum Arbeitsordner machen?</translation>
    </message>
    <message>
        <source>Can&apos;t save information. Exit without saving?</source>
        <translation>Die Informationen können nicht gespeichert werden. Ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>(no subject)</source>
        <translation>(ohne Betreff)</translation>
    </message>
    <message>
        <source>These tasks were changed on the phone and here. The phone&apos;s version was read; yours is kept beside it and will be written as a new task:</source>
        <translation>Diese Aufgaben wurden auf dem Telefon und hier geändert. Die Fassung des Telefons wurde gelesen; Ihre bleibt daneben erhalten und wird als neue Aufgabe geschrieben:</translation>
    </message>
    <message>
        <source>These tasks were deleted on the phone but changed here. They are kept on the disk only; set their location to the phone to write them again:</source>
        <translation>Diese Aufgaben wurden auf dem Telefon gelöscht, hier aber geändert. Sie bleiben nur auf der Festplatte erhalten; setzen Sie ihren Speicherort auf das Telefon, um sie erneut zu schreiben:</translation>
    </message>
    <message>
        <source>The phone now keeps other tasks under the numbers of these. Those were read, and nothing was written over them or deleted. Yours are kept on the disk only; set their location to the phone to write them as new tasks:</source>
        <translation>Das Telefon führt unter den Nummern dieser Aufgaben jetzt andere Aufgaben. Diese wurden gelesen, und nichts wurde überschrieben oder gelöscht. Ihre bleiben nur auf der Festplatte erhalten; setzen Sie ihren Speicherort auf das Telefon, um sie als neue Aufgaben zu schreiben:</translation>
    </message>
    <message>
        <source>%1 task(s) written to the phone, %2 deleted there, %3 not written.</source>
        <translation>%1 Aufgabe(n) auf das Telefon geschrieben, %2 dort gelöscht, %3 nicht geschrieben.</translation>
    </message>
    <message>
        <source>These tasks were not written because their copy on the phone could not be read. They keep their changes; write again to send them:</source>
        <translation>Diese Aufgaben wurden nicht geschrieben, weil ihre Fassung auf dem Telefon nicht gelesen werden konnte. Ihre Änderungen bleiben erhalten; schreiben Sie erneut, um sie zu senden:</translation>
    </message>
    <message>
        <source>%d message file(s) could not be read from the phone. They are read again at the next read.</source>
        <translation>%d Nachrichtendatei(en) konnten nicht vom Telefon gelesen werden. Sie werden beim nächsten Lesen erneut gelesen.</translation>
    </message>
    <message>
        <source>%d caller group(s) were renamed here and on the phone. Your names are kept, marked, and the next write sends them:</source>
        <translation>%d Anrufergruppe(n) wurde(n) hier und auf dem Telefon umbenannt. Ihre Namen bleiben erhalten, als geändert markiert, und werden beim nächsten Schreiben gesendet:</translation>
    </message>
    <message>
        <source>%d caller group(s) you renamed were deleted on the phone. They are kept on the computer, and the next write makes them again:</source>
        <translation>%d von Ihnen umbenannte Anrufergruppe(n) wurde(n) auf dem Telefon gelöscht. Sie bleiben auf dem Computer erhalten und werden beim nächsten Schreiben neu angelegt:</translation>
    </message>
    <message>
        <source>%d speed dial(s) were changed here and on the phone. Yours are kept, marked, and the next write sends them:</source>
        <translation>%d Kurzwahl(en) wurde(n) hier und auf dem Telefon geändert. Ihre bleiben erhalten, als geändert markiert, und werden beim nächsten Schreiben gesendet:</translation>
    </message>
    <message>
        <source>%d contact(s) you changed were changed or deleted on the phone too. Your copies are kept on the computer only, marked as changed, beside the phone&apos;s:</source>
        <translation>%d von Ihnen geänderte(r) Kontakt(e) wurde(n) auch auf dem Telefon geändert oder gelöscht. Ihre Fassungen bleiben nur auf dem Computer erhalten, als geändert markiert, neben denen des Telefons:</translation>
    </message>
    <message>
        <source>%d contact(s) have a birthday or anniversary without a year, which the phone cannot store without one: it was not written to the phone and is kept on the computer:</source>
        <translation>%d Kontakt(e) haben einen Geburtstag oder Jahrestag ohne Jahr, den das Telefon ohne Jahr nicht speichern kann: Er wurde nicht auf das Telefon geschrieben und bleibt auf dem Computer erhalten:</translation>
    </message>
    <message>
        <source>The whole list is under &quot;Show Details...&quot;.</source>
        <translation>Die ganze Liste steht unter „Details einblenden...“.</translation>
    </message>
    <message>
        <source>To put yours on the phone instead, copy what you want from your copy into the phone&apos;s copy (the one in phone memory), write to the phone, then delete your copy.</source>
        <translation>Um stattdessen Ihre Fassung auf das Telefon zu bringen, übernehmen Sie, was Sie behalten möchten, aus Ihrer Kopie in die Kopie des Telefons (die im Telefonspeicher), schreiben auf das Telefon und löschen dann Ihre Kopie.</translation>
    </message>
    <message>
        <source>%d contact(s) you changed are no longer on the phone and were not written. Read the phone&apos;s contacts to see them beside the phone&apos;s:</source>
        <translation>%d von Ihnen geänderte(r) Kontakt(e) ist/sind nicht mehr auf dem Telefon und wurde(n) nicht geschrieben. Lesen Sie die Kontakte des Telefons, um sie neben denen des Telefons zu sehen:</translation>
    </message>
    <message>
        <source>The phone numbered %d contact(s) anew and gave them new identities. They were matched to the computer&apos;s by their names alone, as no other contact has them; please check them:</source>
        <translation>Das Telefon hat %d Kontakt(e) neu nummeriert und ihnen neue Kennungen gegeben. Sie wurden allein über ihre Namen denen des Computers zugeordnet, da kein anderer Kontakt sie trägt; bitte prüfen Sie sie:</translation>
    </message>
    <message>
        <source>Error reading file information: </source>
        <translation>Fehler beim Lesen der Dateiinformationen: </translation>
    </message>
    <message>
        <source>The file information could not be read from the phone.</source>
        <translation>Die Dateiinformationen konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>%1, left as it is: it could not be set aside, and nothing is saved over it</source>
        <translation>%1, unverändert gelassen: sie konnte nicht beiseitegelegt werden, und nichts wird darüber gespeichert</translation>
    </message>
    <message>
        <source>These cache files could not be read whole:</source>
        <translation>Diese Cache-Dateien konnten nicht vollständig gelesen werden:</translation>
    </message>
    <message>
        <source>%1, left as it is: it could not be set aside, and the settings are not saved over it</source>
        <translation>%1, unverändert gelassen: sie konnte nicht beiseitegelegt werden, und die Einstellungen werden nicht darüber gespeichert</translation>
    </message>
    <message>
        <source>The settings file could not be read whole:</source>
        <translation>Die Einstellungsdatei konnte nicht vollständig gelesen werden:</translation>
    </message>
    <message>
        <source>What was sound in it was read; the other settings are back at their defaults.</source>
        <translation>Was darin unbeschädigt war, wurde gelesen; die übrigen Einstellungen haben wieder ihre Standardwerte.</translation>
    </message>
    <message>
        <source>The profiles could not be read from the phone.</source>
        <translation>Die Profile konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>Nothing could be read from it; the settings are back at their defaults.</source>
        <translation>Daraus konnte nichts gelesen werden; die Einstellungen haben wieder ihre Standardwerte.</translation>
    </message>
    <message>
        <source>Reading applications:
%s</source>
        <translation>Anwendungen werden gelesen:
%s</translation>
    </message>
    <message>
        <source>Reading log records (%d of %d)</source>
        <translation>Einträge der Anrufliste werden gelesen (%d von %d)</translation>
    </message>
    <message>
        <source>Reading the phone again brings back what the phone holds. Changes not yet written to the phone may be among what was set aside.</source>
        <translation>Erneutes Lesen des Telefons holt zurück, was das Telefon enthält. Noch nicht auf das Telefon geschriebene Änderungen können unter dem Beiseitegelegten sein.</translation>
    </message>
    <message>
        <source>The phone now keeps other tasks under the numbers of these. Those were read; yours are kept beside them and will be written as new tasks:</source>
        <translation>Das Telefon führt unter den Nummern dieser Aufgaben jetzt andere Aufgaben. Diese wurden gelesen; Ihre bleiben daneben erhalten und werden als neue Aufgaben geschrieben:</translation>
    </message>
    <message>
        <source>These events were changed on the phone and here. The phone&apos;s version was read; yours is kept beside it on this computer:</source>
        <translation>Diese Termine wurden auf dem Telefon und hier geändert. Die Fassung des Telefons wurde gelesen; Ihre bleibt daneben auf diesem Computer erhalten:</translation>
    </message>
    <message>
        <source>The phone now keeps other events under the numbers of these. Those were read; yours are kept beside them on this computer:</source>
        <translation>Das Telefon führt unter den Nummern dieser Termine jetzt andere Termine. Diese wurden gelesen; Ihre bleiben daneben auf diesem Computer erhalten:</translation>
    </message>
    <message>
        <source>These events were deleted on the phone but changed here. They are kept on this computer only, with the location Disk:</source>
        <translation>Diese Termine wurden auf dem Telefon gelöscht, hier aber geändert. Sie bleiben nur auf diesem Computer erhalten, mit dem Speicherort Festplatte:</translation>
    </message>
    <message>
        <source>The phone now keeps other events under the numbers of these. Those were read and left on the phone as they are. Yours are kept on this computer only, with the location Disk:</source>
        <translation>Das Telefon führt unter den Nummern dieser Termine jetzt andere Termine. Diese wurden gelesen und bleiben auf dem Telefon, wie sie sind. Ihre bleiben nur auf diesem Computer erhalten, mit dem Speicherort Festplatte:</translation>
    </message>
    <message>
        <source>The changes you made to this phone&apos;s data and have not written to the phone yet are lost.</source>
        <translation>Die Änderungen, die Sie an den Daten dieses Telefons vorgenommen und noch nicht auf das Telefon geschrieben haben, gehen verloren.</translation>
    </message>
    <message>
        <source>The data folder of this phone, &quot;%1&quot;, is a link or no folder. Nothing is read from it or written to it, and what it holds stays as it is; what is read from the phone now is not kept when the program ends.</source>
        <translation>Der Datenordner dieses Telefons, „%1“, ist eine Verknüpfung oder kein Ordner. Aus ihm wird nichts gelesen und in ihn nichts geschrieben, sein Inhalt bleibt, wie er ist; was jetzt vom Telefon gelesen wird, wird beim Beenden des Programms nicht gespeichert.</translation>
    </message>
    <message>
        <source>Everything else was saved; a file that could not be written keeps its earlier copy.</source>
        <translation>Alles andere wurde gespeichert; eine Datei, die nicht geschrieben werden konnte, behält ihre frühere Fassung.</translation>
    </message>
    <message>
        <source>These tasks you deleted were not deleted there: the phone has numbered its tasks anew, and none of them is the one you deleted as it was. One the phone kept changed is read back as the phone&apos;s:</source>
        <translation>Diese von Ihnen gelöschten Aufgaben wurden dort nicht gelöscht: Das Telefon hat seine Aufgaben neu nummeriert, und keine davon ist die gelöschte so, wie sie war. Eine, die das Telefon geändert behalten hat, wird als die des Telefons wieder eingelesen:</translation>
    </message>
    <message>
        <source>These events you deleted were not deleted there: the phone has numbered its events anew, and none of them is the one you deleted as it was. One the phone kept changed is read back as the phone&apos;s:</source>
        <translation>Diese von Ihnen gelöschten Termine wurden dort nicht gelöscht: Das Telefon hat seine Termine neu nummeriert, und keiner davon ist der gelöschte so, wie er war. Einer, den das Telefon geändert behalten hat, wird als der des Telefons wieder eingelesen:</translation>
    </message>
</context>
<context>
    <name>TMelodyDialog</name>
    <message>
        <source>MIDI files (*.mid)</source>
        <translation>MIDI-Dateien (*.mid)</translation>
    </message>
</context>
<context>
    <name>TMelodyPanel</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>TMessageFolderModel</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>TMessageListModel</name>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TMessageListView</name>
    <message>
        <source>There are no messages in this view</source>
        <translation>In dieser Ansicht gibt es keine Nachrichten</translation>
    </message>
</context>
<context>
    <name>TMessagePartsModel</name>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Not read</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Storage folder</source>
        <translation>Speicherordner</translation>
    </message>
</context>
<context>
    <name>TMessageView</name>
    <message>
        <source>Message headers</source>
        <translation>Nachrichtenköpfe</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Message parts</source>
        <translation>Nachrichtenteile</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
    <message>
        <source>Message information</source>
        <translation>Nachrichteninformationen</translation>
    </message>
    <message>
        <source>Short message</source>
        <translation>Kurznachricht</translation>
    </message>
    <message>
        <source>Bio message</source>
        <translation>BIO-Nachricht</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Speicherort:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Received:</source>
        <translation>Empfangen:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Photo:</source>
        <translation>Foto:</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Unknown format</source>
        <translation>Unbekanntes Format</translation>
    </message>
    <message>
        <source>Gif Animation</source>
        <translation>GIF-Animation</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Double click for Play/Stop</source>
        <translation>Doppelklick zum Abspielen/Anhalten</translation>
    </message>
</context>
<context>
    <name>TMessagesFindForm</name>
    <message>
        <source>Find Message</source>
        <translation>Nachricht suchen</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Include subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Details:</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Message type:</source>
        <translation>Nachrichtentyp:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>MMS</source>
        <translation>MMS</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>BIO</source>
        <translation>BIO</translation>
    </message>
    <message>
        <source>Beamed</source>
        <translation>Per Infrarot empfangen</translation>
    </message>
    <message>
        <source>Received before:</source>
        <translation>Empfangen vor:</translation>
    </message>
    <message>
        <source>Received after:</source>
        <translation>Empfangen nach:</translation>
    </message>
    <message>
        <source>Message has attachment(s)</source>
        <translation>Nachricht hat Anhänge</translation>
    </message>
    <message>
        <source>Find Now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>New search</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source>Messages found</source>
        <translation>Gefundene Nachrichten</translation>
    </message>
    <message>
        <source>Disk/Phone</source>
        <translation>Festplatte/Telefon</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>Search progress</source>
        <translation>Suchfortschritt</translation>
    </message>
    <message>
        <source>%1 message(s) found</source>
        <translation>%1 Nachricht(en) gefunden</translation>
    </message>
    <message>
        <source>Searching %1...</source>
        <translation>%1 wird durchsucht...</translation>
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
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>You have no unread messages</source>
        <translation>Sie haben keine ungelesenen Nachrichten</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Restore messaging files</source>
        <translation>Nachrichtendateien wiederherstellen</translation>
    </message>
    <message>
        <source>Backup file is created successfully</source>
        <translation>Die Sicherungsdatei wurde erfolgreich erstellt</translation>
    </message>
    <message>
        <source>Error creating backup file</source>
        <translation>Fehler beim Erstellen der Sicherungsdatei</translation>
    </message>
    <message>
        <source>Error loading %1 :</source>
        <translation>Fehler beim Laden von %1:</translation>
    </message>
    <message>
        <source>Loading stored messages...</source>
        <translation>Gespeicherte Nachrichten werden geladen...</translation>
    </message>
    <message>
        <source>Restoring folders... Wait, please.</source>
        <translation>Ordner werden wiederhergestellt... Bitte warten.</translation>
    </message>
    <message>
        <source>Restoring folders: creating &quot;%1&quot;</source>
        <translation>Ordner werden wiederhergestellt: „%1“ wird angelegt</translation>
    </message>
    <message>
        <source>Restoring messages to &quot;%1&quot; folder.</source>
        <translation>Nachrichten werden im Ordner „%1“ wiederhergestellt.</translation>
    </message>
    <message>
        <source>Restored message (%1 of %2)</source>
        <translation>Nachricht wiederhergestellt (%1 von %2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder: %2, %3: %4</source>
        <translation>Ordner „%1“: %2, %3: %4</translation>
    </message>
    <message>
        <source>%1 message(s) could not be written to the phone and were not restored:</source>
        <translation>%1 Nachricht(en) konnten nicht auf das Telefon geschrieben werden und wurden nicht wiederhergestellt:</translation>
    </message>
    <message>
        <source>%1 message(s) may have been written to the phone before the connection was lost. They are checked at the next connection: a message found whole is kept, one found half-made is taken back and can be restored again:</source>
        <translation>%1 Nachricht(en) wurden möglicherweise auf das Telefon geschrieben, bevor die Verbindung unterbrochen wurde. Sie werden bei der nächsten Verbindung geprüft: Eine vollständig gefundene Nachricht wird behalten, eine halb angelegte wird zurückgenommen und kann erneut wiederhergestellt werden:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>Neuer Kontakt</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>These messages will be moved to &quot;Deleted items&quot; folder, but not deleted from the phone. To remove them permanently, delete them from &quot;Deleted items&quot; folder.</source>
        <translation>Diese Nachrichten werden in den Ordner „Gelöschte Objekte“ verschoben, aber nicht vom Telefon gelöscht. Um sie endgültig zu entfernen, löschen Sie sie aus dem Ordner „Gelöschte Objekte“.</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Deleting messages from Deleted Items.</source>
        <translation>Nachrichten werden aus „Gelöschte Objekte“ gelöscht.</translation>
    </message>
    <message>
        <source>Deleting message %1 of %2. Deleted: %3</source>
        <translation>Nachricht %1 von %2 wird gelöscht. Gelöscht: %3</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 selected message(s) permanently?</source>
        <translation>Möchten Sie %1 ausgewählte Nachricht(en) wirklich endgültig löschen?</translation>
    </message>
    <message>
        <source>%1 of %2 message(s) deleted successfully</source>
        <translation>%1 von %2 Nachricht(en) erfolgreich gelöscht</translation>
    </message>
    <message>
        <source>Connection lost. %1 message(s) may have been deleted from the phone. The folder is read again at the next connection.</source>
        <translation>Verbindung unterbrochen. %1 Nachricht(en) wurden möglicherweise vom Telefon gelöscht. Der Ordner wird bei der nächsten Verbindung erneut gelesen.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>A folder with the name you specified already exists. Specify a different filename.</source>
        <translation>Ein Ordner mit diesem Namen existiert bereits. Bitte geben Sie einen anderen Namen an.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; created successfully</source>
        <translation>„%1“ wurde erfolgreich angelegt</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;?</source>
        <translation>Möchten Sie „%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot; with %2 message(s)?</source>
        <translation>Möchten Sie „%1“ mit %2 Nachricht(en) wirklich löschen?</translation>
    </message>
    <message>
        <source>Folder &quot;%1&quot; deleted successfully</source>
        <translation>Der Ordner „%1“ wurde erfolgreich gelöscht</translation>
    </message>
    <message>
        <source>Can&apos;t delete &quot;%1&quot;. Must be online to delete service folder.</source>
        <translation>„%1“ kann nicht gelöscht werden. Zum Löschen eines Dienstordners muss eine Verbindung bestehen.</translation>
    </message>
    <message>
        <source>Error deleting &quot;%1&quot;. Folder doesn&apos;t exist.</source>
        <translation>Fehler beim Löschen von „%1“. Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>Error deleting &quot;%1&quot;. Unknown error.</source>
        <translation>Fehler beim Löschen von „%1“. Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht umbenannt werden: %2</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>%1 messages, %2 unread.</source>
        <translation>%1 Nachrichten, %2 ungelesen.</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> Byte</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Bcc</translation>
    </message>
    <message>
        <source>Upon request</source>
        <translation>Auf Anforderung</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation>Geplant</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>Deferred</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Not applicable</source>
        <translation>Nicht zutreffend</translation>
    </message>
    <message>
        <source>Are you sure you want to move %1 selected message(s)?</source>
        <translation>Möchten Sie %1 ausgewählte Nachricht(en) wirklich verschieben?</translation>
    </message>
    <message>
        <source>Moving messages to &quot;%1&quot; folder.</source>
        <translation>Nachrichten werden in den Ordner „%1“ verschoben.</translation>
    </message>
    <message>
        <source>Moving message %1 of %2. Moved: %3</source>
        <translation>Nachricht %1 von %2 wird verschoben. Verschoben: %3</translation>
    </message>
    <message>
        <source>%1 of %2 message(s) moved successfully</source>
        <translation>%1 von %2 Nachricht(en) erfolgreich verschoben</translation>
    </message>
    <message>
        <source>%1 message(s) copied to &quot;%2&quot; but not moved: the phone could not remove them from their folder, so it holds them in both.</source>
        <translation>%1 Nachricht(en) nach „%2“ kopiert, aber nicht verschoben: Das Telefon konnte sie nicht aus ihrem Ordner entfernen und hält sie nun in beiden.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 selected file(s)?</source>
        <translation>Möchten Sie %1 ausgewählte Datei(en) wirklich löschen?</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Installation file</source>
        <translation>Installationsdatei</translation>
    </message>
    <message>
        <source>Unknown format</source>
        <translation>Unbekanntes Format</translation>
    </message>
    <message>
        <source>Messages tools</source>
        <translation>Nachrichtenwerkzeuge</translation>
    </message>
    <message>
        <source>Read new messages from phone</source>
        <translation>Neue Nachrichten vom Telefon lesen</translation>
    </message>
    <message>
        <source>Create new message</source>
        <translation>Neue Nachricht erstellen</translation>
    </message>
    <message>
        <source>Reply to Sender</source>
        <translation>Dem Absender antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Create new folder</source>
        <translation>Neuen Ordner anlegen</translation>
    </message>
    <message>
        <source>Delete folder</source>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Undelete selected messages (Ctrl+U)</source>
        <translation>Ausgewählte Nachrichten wiederherstellen (Strg+U)</translation>
    </message>
    <message>
        <source>Edit message</source>
        <translation>Nachricht bearbeiten</translation>
    </message>
    <message>
        <source>Delete selected messages (Del)</source>
        <translation>Ausgewählte Nachrichten löschen (Entf)</translation>
    </message>
    <message>
        <source>Move to another folder</source>
        <translation>In einen anderen Ordner verschieben</translation>
    </message>
    <message>
        <source>Restore messages</source>
        <translation>Nachrichten wiederherstellen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>All messages info</source>
        <translation>Informationen zu allen Nachrichten</translation>
    </message>
    <message>
        <source>New messages info</source>
        <translation>Informationen zu neuen Nachrichten</translation>
    </message>
    <message>
        <source>Current folder messages info</source>
        <translation>Informationen zu den Nachrichten des aktuellen Ordners</translation>
    </message>
    <message>
        <source>Selected messages</source>
        <translation>Ausgewählte Nachrichten</translation>
    </message>
    <message>
        <source>All messages</source>
        <translation>Alle Nachrichten</translation>
    </message>
    <message>
        <source>Undelete</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Phone memory</source>
        <translation>Telefonspeicher</translation>
    </message>
    <message>
        <source>Flash card</source>
        <translation>Speicherkarte</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Storage folder...</source>
        <translation>Speicherordner...</translation>
    </message>
    <message>
        <source>Filter messages</source>
        <translation>Nachrichten filtern</translation>
    </message>
    <message>
        <source>Short messages</source>
        <translation>Kurznachrichten</translation>
    </message>
    <message>
        <source>Multimedia messages</source>
        <translation>Multimedia-Nachrichten</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Bio messages</source>
        <translation>BIO-Nachrichten</translation>
    </message>
    <message>
        <source>Beamed</source>
        <translation>Per Infrarot empfangen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Read messages</source>
        <translation>Gelesene Nachrichten</translation>
    </message>
    <message>
        <source>Unread messages</source>
        <translation>Ungelesene Nachrichten</translation>
    </message>
    <message>
        <source>Link up</source>
        <translation>Verknüpfen</translation>
    </message>
    <message>
        <source>Unlink</source>
        <translation>Verknüpfung aufheben</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Add to Contacts</source>
        <translation>Zu den Kontakten hinzufügen</translation>
    </message>
    <message>
        <source>Create new</source>
        <translation>Neu erstellen</translation>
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
        <source>Fax (business)</source>
        <translation>Fax (geschäftlich)</translation>
    </message>
    <message>
        <source>Pager</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>Update existing</source>
        <translation>Vorhandenen aktualisieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move to folder...</source>
        <translation>In Ordner verschieben...</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Als ungelesen markieren</translation>
    </message>
    <message>
        <source>Read current message</source>
        <translation>Aktuelle Nachricht lesen</translation>
    </message>
    <message>
        <source>Read selected messages</source>
        <translation>Ausgewählte Nachrichten lesen</translation>
    </message>
    <message>
        <source>Read All messages</source>
        <translation>Alle Nachrichten lesen</translation>
    </message>
    <message>
        <source>Column settings...</source>
        <translation>Spalteneinstellungen...</translation>
    </message>
    <message>
        <source>Read current folder</source>
        <translation>Aktuellen Ordner lesen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>New Folder...</source>
        <translation>Neuer Ordner...</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Short message</source>
        <translation>Kurznachricht</translation>
    </message>
    <message>
        <source>Multimedia message</source>
        <translation>Multimedia-Nachricht</translation>
    </message>
    <message>
        <source>Backup ALL messages</source>
        <translation>ALLE Nachrichten sichern</translation>
    </message>
    <message>
        <source>Save current message</source>
        <translation>Aktuelle Nachricht speichern</translation>
    </message>
    <message>
        <source>Save selected messages to</source>
        <translation>Ausgewählte Nachrichten speichern in</translation>
    </message>
    <message>
        <source>Single file</source>
        <translation>Eine Datei</translation>
    </message>
    <message>
        <source>Separate files</source>
        <translation>Einzelne Dateien</translation>
    </message>
    <message>
        <source>Save ALL messages to</source>
        <translation>ALLE Nachrichten speichern in</translation>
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
        <source>Text file (fixed-size columns)...</source>
        <translation>Textdatei (feste Spaltenbreite)...</translation>
    </message>
    <message>
        <source>&amp;HTML file...</source>
        <translation>&amp;HTML-Datei...</translation>
    </message>
    <message>
        <source>SYLK file...</source>
        <translation>SYLK-Datei...</translation>
    </message>
    <message>
        <source>RTF file...</source>
        <translation>RTF-Datei...</translation>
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
    <message>
        <source>Saving messages (%1 of %2)</source>
        <translation>Nachrichten werden gespeichert (%1 von %2)</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Error saving %1 :</source>
        <translation>Fehler beim Speichern von %1:</translation>
    </message>
    <message>
        <source>File %1 is saved successfully</source>
        <translation>Die Datei %1 wurde erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>No text messages were selected</source>
        <translation>Es wurden keine Textnachrichten ausgewählt</translation>
    </message>
    <message>
        <source>Select directory to save messages</source>
        <translation>Ordner zum Speichern der Nachrichten wählen</translation>
    </message>
    <message>
        <source>%1 attachments saved successfully</source>
        <translation>%1 Anhänge erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>Zandrel will now send message. This may result in a charge to your phone bill. Do you wish to continue?</source>
        <translation>Zandrel sendet jetzt die Nachricht. Dadurch können Ihnen Telefonkosten entstehen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Prompt for billable events in future</source>
        <translation>Künftig bei kostenpflichtigen Vorgängen nachfragen</translation>
    </message>
    <message>
        <source>Phone is busy. Try again after a time.</source>
        <translation>Das Telefon ist beschäftigt. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Message sending failed! Try again after a time.</source>
        <translation>Senden der Nachricht fehlgeschlagen! Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Connection lost. The message may have been moved to the Outbox, but it was not sent. The Drafts and Outbox folders are read again at the next connection; sent again, the message goes once.</source>
        <translation>Verbindung unterbrochen. Die Nachricht wurde möglicherweise in den Postausgang verschoben, aber nicht gesendet. Die Ordner „Entwürfe“ und „Postausgang“ werden bei der nächsten Verbindung erneut gelesen; erneut gesendet, geht die Nachricht einmal.</translation>
    </message>
    <message>
        <source> Sending short message... Wait, please.</source>
        <translation> Kurznachricht wird gesendet... Bitte warten.</translation>
    </message>
    <message>
        <source>Reading messages information... Wait, please.</source>
        <translation>Informationen zu den Nachrichten werden gelesen... Bitte warten.</translation>
    </message>
    <message>
        <source>Scanning &quot;%1&quot; messages information...</source>
        <translation>Informationen zu Nachrichten in „%1“ werden durchsucht...</translation>
    </message>
    <message>
        <source>Error reading messages</source>
        <translation>Fehler beim Lesen der Nachrichten</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Bio message</source>
        <translation>BIO-Nachricht</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Exporting entry %1 of %2</source>
        <translation>Eintrag %1 von %2 wird exportiert</translation>
    </message>
    <message>
        <source>Export process was interrupted by user</source>
        <translation>Der Export wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II for Symbian OS phones</source>
        <translation>Diese Datei wurde mit Zandrel II für Symbian-OS-Telefone erstellt</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II</source>
        <translation>Diese Datei wurde mit Zandrel II erstellt</translation>
    </message>
    <message>
        <source>Export to %1</source>
        <translation>Export nach %1</translation>
    </message>
    <message>
        <source>Exporting contacts to %1 file...</source>
        <translation>Kontakte werden in eine %1-Datei exportiert...</translation>
    </message>
    <message>
        <source>%1 entries were exported successfully</source>
        <translation>%1 Einträge wurden erfolgreich exportiert</translation>
    </message>
    <message>
        <source>Error exporting entries: </source>
        <translation>Fehler beim Exportieren der Einträge: </translation>
    </message>
    <message>
        <source>Read content files</source>
        <translation>Inhaltsdateien lesen</translation>
    </message>
    <message>
        <source>Save content item</source>
        <translation>Inhaltselement speichern</translation>
    </message>
    <message>
        <source>Undelete selected files (Ctrl+U)</source>
        <translation>Ausgewählte Dateien wiederherstellen (Strg+U)</translation>
    </message>
    <message>
        <source>Delete selected melodies (Del)</source>
        <translation>Ausgewählte Melodien löschen (Entf)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Copy to Images</source>
        <translation>Zu den Bildern kopieren</translation>
    </message>
    <message>
        <source>Copy to Melodies</source>
        <translation>Zu den Melodien kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save Message As...</source>
        <translation>Nachricht speichern unter...</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Read selected files</source>
        <translation>Ausgewählte Dateien lesen</translation>
    </message>
    <message>
        <source>Read All files</source>
        <translation>Alle Dateien lesen</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>No stretch</source>
        <translation>Nicht strecken</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Fit by width</source>
        <translation>An Breite anpassen</translation>
    </message>
    <message>
        <source>Fit by height</source>
        <translation>An Höhe anpassen</translation>
    </message>
    <message>
        <source>Fit the window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Write message to phone</source>
        <translation>Nachricht auf das Telefon schreiben</translation>
    </message>
    <message>
        <source>Save message</source>
        <translation>Nachricht speichern</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>Nachricht löschen</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>%1 bytes  (%2 symbols)</source>
        <translation>%1 Byte  (%2 Zeichen)</translation>
    </message>
    <message>
        <source>Reading messages (%1 of %2)</source>
        <translation>Nachrichten werden gelesen (%1 von %2)</translation>
    </message>
    <message>
        <source>Attachment (%1 of %2)</source>
        <translation>Anhang (%1 von %2)</translation>
    </message>
    <message>
        <source>Total: &lt;font color=&quot;clBlue&quot;&gt;%1 (%2 KB)&lt;/font&gt;</source>
        <translation>Gesamt: &lt;font color=&quot;clBlue&quot;&gt;%1 (%2 KB)&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Unread: &lt;font color=&quot;clBlue&quot;&gt;%1 (%2 KB)&lt;/font&gt;</source>
        <translation>Ungelesen: &lt;font color=&quot;clBlue&quot;&gt;%1 (%2 KB)&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;img valign=&quot;middle&quot; src=&quot;idx:301&quot;&gt; %1 new message(s)</source>
        <translation>&lt;img valign=&quot;middle&quot; src=&quot;idx:301&quot;&gt; %1 neue Nachricht(en)</translation>
    </message>
    <message>
        <source>Message &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; of &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</source>
        <translation>Nachricht &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; von &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>You have %1 unread message</source>
        <translation>Sie haben %1 ungelesene Nachricht</translation>
    </message>
    <message>
        <source>You have %1 unread messages</source>
        <translation>Sie haben %1 ungelesene Nachrichten</translation>
    </message>
    <message>
        <source>Content tools</source>
        <translation>Inhaltswerkzeuge</translation>
    </message>
    <message>
        <source>No sound devices are present in the system!</source>
        <translation>Im System sind keine Audiogeräte vorhanden!</translation>
    </message>
    <message>
        <source>The phone&apos;s list of message folders</source>
        <translation>Die Liste der Nachrichtenordner des Telefons</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder and what it holds</source>
        <translation>Ordner „%1“ mit seinem Inhalt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; folder: a message the phone did not describe</source>
        <translation>Ordner „%1“: eine Nachricht, die das Telefon nicht beschrieben hat</translation>
    </message>
    <message>
        <source>Backup file is created, but the last read could not bring everything from the phone.</source>
        <translation>Die Sicherungsdatei wurde erstellt, aber beim letzten Lesen konnte nicht alles vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>%1 item(s) could not be read from the phone and are not in the backup:</source>
        <translation>%1 Element(e) konnten nicht vom Telefon gelesen werden und sind nicht in der Sicherung:</translation>
    </message>
    <message>
        <source>%1 item(s) could not be read again; the backup holds them as an earlier read left them:</source>
        <translation>%1 Element(e) konnten nicht erneut gelesen werden; die Sicherung enthält sie im Stand eines früheren Lesens:</translation>
    </message>
    <message>
        <source>%1 message(s) were not restored: the phone did not let the restore see whether it holds them already:</source>
        <translation>%1 Nachricht(en) wurde(n) nicht wiederhergestellt: Das Telefon ließ nicht prüfen, ob es sie bereits enthält:</translation>
    </message>
    <message>
        <source>Connection lost. %1 message(s) may have been moved to &quot;%2&quot;. Both folders are read again at the next connection; moved again, a message the phone copied already is not copied twice.</source>
        <translation>Verbindung unterbrochen. %1 Nachricht(en) wurde(n) möglicherweise nach „%2“ verschoben. Beide Ordner werden bei der nächsten Verbindung erneut gelesen; beim erneuten Verschieben wird eine Nachricht, die das Telefon bereits kopiert hat, nicht ein zweites Mal kopiert.</translation>
    </message>
    <message>
        <source>Connection lost. The message may have been sent.
The Outbox and Sent folders are read again at the next connection; sent again, a message the phone holds is not sent twice.</source>
        <translation>Verbindung unterbrochen. Die Nachricht wurde möglicherweise gesendet.
Die Ordner „Postausgang“ und „Gesendet“ werden bei der nächsten Verbindung erneut gelesen; beim erneuten Senden wird eine Nachricht, die das Telefon bereits hat, nicht ein zweites Mal gesendet.</translation>
    </message>
    <message>
        <source>The message was found in Sent: the phone sent it before the connection was lost. It was not sent again.</source>
        <translation>Die Nachricht wurde in „Gesendet“ gefunden: Das Telefon hat sie vor dem Verbindungsabbruch gesendet. Sie wurde nicht erneut gesendet.</translation>
    </message>
    <message>
        <source>The message was found in the Outbox, taken for sending before the connection was lost. It was not sent again.</source>
        <translation>Die Nachricht wurde im „Postausgang“ gefunden, vor dem Verbindungsabbruch zum Senden übernommen. Sie wurde nicht erneut gesendet.</translation>
    </message>
    <message>
        <source>The phone copied the message to the Outbox but kept it in Drafts as well; it was not sent. Send it again to finish.</source>
        <translation>Das Telefon hat die Nachricht in den Postausgang kopiert, sie aber auch in „Entwürfe“ behalten; sie wurde nicht gesendet. Senden Sie sie erneut, um den Vorgang abzuschließen.</translation>
    </message>
    <message>
        <source>vCalendar files (*.vcs)|*.vcs</source>
        <translation>vCalendar-Dateien (*.vcs)|*.vcs</translation>
    </message>
    <message>
        <source>vCard files (*.vcf)|*.vcf</source>
        <translation>vCard-Dateien (*.vcf)|*.vcf</translation>
    </message>
    <message>
        <source>Text Documents (*.txt)|*.txt|All files (*.*)|*.*</source>
        <translation>Textdokumente (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Text Documents (*.txt)|*.txt</source>
        <translation>Textdokumente (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>Kestar sms backup file (*.qsb)|*.qsb</source>
        <translation>Kestar-SMS-Sicherungsdatei (*.qsb)|*.qsb</translation>
    </message>
    <message>
        <source>This message may already have been sent: an earlier send of it was cut off, and the phone was then found to have sent it. Send it again?</source>
        <translation>Diese Nachricht wurde möglicherweise bereits gesendet: Ein früheres Senden wurde unterbrochen, und danach zeigte sich, dass das Telefon sie gesendet hatte. Erneut senden?</translation>
    </message>
</context>
<context>
    <name>TMonthCalendar</name>
    <message>
        <source>Days with events: %1</source>
        <translation>Tage mit Terminen: %1</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Days of the month</source>
        <translation>Tage des Monats</translation>
    </message>
</context>
<context>
    <name>TMoveMsgForm</name>
    <message>
        <source>Browse for Folder</source>
        <translation>Ordner suchen</translation>
    </message>
    <message>
        <source>Select folder to move current message</source>
        <translation>Ordner wählen, in den die aktuelle Nachricht verschoben wird</translation>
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
        <source>Check folders for restore</source>
        <translation>Ordner zur Wiederherstellung auswählen</translation>
    </message>
</context>
<context>
    <name>TMsgPropertiesForm</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>This folder contains:</source>
        <translation>Dieser Ordner enthält:</translation>
    </message>
    <message>
        <source>Total messages size:</source>
        <translation>Gesamtgröße der Nachrichten:</translation>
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
        <source>Apply</source>
        <translation>Übernehmen</translation>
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
        <source>Reseller&apos;s logo</source>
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
    <name>TNewFolderForm</name>
    <message>
        <source>Create Folder</source>
        <translation>Ordner anlegen</translation>
    </message>
    <message>
        <source>Type a name for new folder:</source>
        <translation>Namen für den neuen Ordner eingeben:</translation>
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
    <message>
        <source>%1 (not read from the phone)</source>
        <translation>%1 (nicht vom Telefon gelesen)</translation>
    </message>
    <message>
        <source>%1 (changed on the phone too)</source>
        <translation>%1 (auch auf dem Telefon geändert)</translation>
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
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Connect via</source>
        <translation>Verbinden über</translation>
    </message>
    <message>
        <source>Additional information</source>
        <translation>Zusätzliche Informationen</translation>
    </message>
    <message>
        <source>Add port</source>
        <translation>Anschluss hinzufügen</translation>
    </message>
    <message>
        <source>Remove port</source>
        <translation>Anschluss entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>General colors</source>
        <translation>Allgemeine Farben</translation>
    </message>
    <message>
        <source>Unknown phone:</source>
        <translation>Unbekanntes Telefon:</translation>
    </message>
    <message>
        <source>Unknown phone</source>
        <translation>Unbekanntes Telefon</translation>
    </message>
    <message>
        <source>Not connected phone:</source>
        <translation>Nicht verbundenes Telefon:</translation>
    </message>
    <message>
        <source>Not connected phone</source>
        <translation>Nicht verbundenes Telefon</translation>
    </message>
    <message>
        <source>Phone model:</source>
        <translation>Telefonmodell:</translation>
    </message>
    <message>
        <source>Phone model</source>
        <translation>Telefonmodell</translation>
    </message>
    <message>
        <source>Internet link:</source>
        <translation>Internetverknüpfung:</translation>
    </message>
    <message>
        <source>Internet link</source>
        <translation>Internetverknüpfung</translation>
    </message>
    <message>
        <source>Items, not stored in phone:</source>
        <translation>Nicht im Telefon gespeicherte Einträge:</translation>
    </message>
    <message>
        <source>Items, not stored in phone</source>
        <translation>Nicht im Telefon gespeicherte Einträge</translation>
    </message>
    <message>
        <source>Illegal entries:</source>
        <translation>Ungültige Einträge:</translation>
    </message>
    <message>
        <source>Illegal entries</source>
        <translation>Ungültige Einträge</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Mark changed items in the phone tree</source>
        <translation>Geänderte Einträge im Telefonbaum markieren</translation>
    </message>
    <message>
        <source>Synchronize the phone clock on connection</source>
        <translation>Uhrzeit des Telefons beim Verbinden abgleichen</translation>
    </message>
    <message>
        <source>Check for updates at start-up</source>
        <translation>Beim Start nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Warn about unsaved changes on exit</source>
        <translation>Beim Beenden vor ungespeicherten Änderungen warnen</translation>
    </message>
    <message>
        <source>Minimize to the system tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Expand the phone node on connection</source>
        <translation>Telefonknoten beim Verbinden aufklappen</translation>
    </message>
    <message>
        <source>Load all phone data at start-up</source>
        <translation>Alle Telefondaten beim Start laden</translation>
    </message>
    <message>
        <source>Use proxy server</source>
        <translation>Proxyserver verwenden</translation>
    </message>
    <message>
        <source>Proxy:</source>
        <translation>Proxy:</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>User ID:</source>
        <translation>Benutzerkennung:</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Benutzerkennung</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Kennwort:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Antivirus program to check downloaded phone information for viruses:</source>
        <translation>Virenschutzprogramm, das vom Telefon geladene Daten auf Viren prüft:</translation>
    </message>
    <message>
        <source>Antivirus program to check downloaded phone information for viruses</source>
        <translation>Virenschutzprogramm, das vom Telefon geladene Daten auf Viren prüft</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Browse for Antivirus program</source>
        <translation>Virenschutzprogramm suchen</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Confirmations</source>
        <translation>Bestätigungen</translation>
    </message>
    <message>
        <source>Confirm deleting an item (a number or a text field)</source>
        <translation>Löschen eines Eintrags bestätigen (einer Nummer oder eines Textfelds)</translation>
    </message>
    <message>
        <source>Confirm deleting all items of a kind</source>
        <translation>Löschen aller Einträge einer Art bestätigen</translation>
    </message>
    <message>
        <source>Confirm deleting contacts</source>
        <translation>Löschen von Kontakten bestätigen</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Phone number index color:</source>
        <translation>Farbe der Nummernindizes:</translation>
    </message>
    <message>
        <source>Phone number index color</source>
        <translation>Farbe der Nummernindizes</translation>
    </message>
    <message>
        <source>Full address format:</source>
        <translation>Format der vollständigen Adresse:</translation>
    </message>
    <message>
        <source>Full address format</source>
        <translation>Format der vollständigen Adresse</translation>
    </message>
    <message>
        <source>Default full name format:</source>
        <translation>Standardformat des vollständigen Namens:</translation>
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
        <source>Default full name format</source>
        <translation>Standardformat des vollständigen Namens</translation>
    </message>
    <message>
        <source>Highlight fixed columns</source>
        <translation>Feste Spalten hervorheben</translation>
    </message>
    <message>
        <source>Show deleted contacts</source>
        <translation>Gelöschte Kontakte anzeigen</translation>
    </message>
    <message>
        <source>Accept an edit when the cell loses the focus</source>
        <translation>Bearbeitung übernehmen, wenn die Zelle den Fokus verliert</translation>
    </message>
    <message>
        <source>Unicode editors for contact fields</source>
        <translation>Unicode-Editoren für Kontaktfelder</translation>
    </message>
    <message>
        <source>Smart reading (unchanged contacts are not read again)</source>
        <translation>Intelligentes Lesen (unveränderte Kontakte werden nicht erneut gelesen)</translation>
    </message>
    <message>
        <source>Show combined addresses in the contact editor</source>
        <translation>Zusammengefasste Adressen im Kontakteditor anzeigen</translation>
    </message>
    <message>
        <source>Show the entry number column</source>
        <translation>Spalte mit der Eintragsnummer anzeigen</translation>
    </message>
    <message>
        <source>Show default numbers in bold</source>
        <translation>Standardnummern fett anzeigen</translation>
    </message>
    <message>
        <source>Highlight incorrect items (slower drawing)</source>
        <translation>Fehlerhafte Einträge hervorheben (langsamere Darstellung)</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>Transfer invisible fields</source>
        <translation>Unsichtbare Felder übertragen</translation>
    </message>
    <message>
        <source>Transfer numbers only</source>
        <translation>Nur Nummern übertragen</translation>
    </message>
    <message>
        <source>Numbers adaptation</source>
        <translation>Anpassung der Nummern</translation>
    </message>
    <message>
        <source>City code</source>
        <translation>Ortsvorwahl</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Beibehalten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Delete 1st digit</source>
        <translation>Erste Ziffer löschen</translation>
    </message>
    <message>
        <source>Delete 1st and 2nd digits</source>
        <translation>Erste und zweite Ziffer löschen</translation>
    </message>
    <message>
        <source>Delete bad starts</source>
        <translation>Ungültige Anfänge löschen</translation>
    </message>
    <message>
        <source>Bad starts (comma separated):</source>
        <translation>Ungültige Anfänge (durch Kommas getrennt):</translation>
    </message>
    <message>
        <source>Bad starts (comma separated)</source>
        <translation>Ungültige Anfänge (durch Kommas getrennt)</translation>
    </message>
    <message>
        <source>Prefix substitution</source>
        <translation>Vorwahl ersetzen</translation>
    </message>
    <message>
        <source>Replace prefix:</source>
        <translation>Vorwahl ersetzen:</translation>
    </message>
    <message>
        <source>Replace prefix</source>
        <translation>Vorwahl ersetzen</translation>
    </message>
    <message>
        <source>with</source>
        <translation>durch</translation>
    </message>
    <message>
        <source>Prefix addition</source>
        <translation>Vorwahl hinzufügen</translation>
    </message>
    <message>
        <source>Add:</source>
        <translation>Hinzufügen:</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>to all numbers except the numbers starting with</source>
        <translation>zu allen Nummern außer denen, die beginnen mit</translation>
    </message>
    <message>
        <source>Delimiters</source>
        <translation>Trennzeichen</translation>
    </message>
    <message>
        <source>CSV file:</source>
        <translation>CSV-Datei:</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>Phone numbers:</source>
        <translation>Telefonnummern:</translation>
    </message>
    <message>
        <source>Phone numbers</source>
        <translation>Telefonnummern</translation>
    </message>
    <message>
        <source>Text fields:</source>
        <translation>Textfelder:</translation>
    </message>
    <message>
        <source>Text fields</source>
        <translation>Textfelder</translation>
    </message>
    <message>
        <source>Replace CR symbols in text fields with:</source>
        <translation>Zeilenumbrüche in Textfeldern ersetzen durch:</translation>
    </message>
    <message>
        <source>Replace CR symbols in text fields with</source>
        <translation>Zeilenumbrüche in Textfeldern ersetzen durch</translation>
    </message>
    <message>
        <source>Category Mapping</source>
        <translation>Kategoriezuordnung</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>Gruppe hinzufügen</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Category mapping</source>
        <translation>Kategoriezuordnung</translation>
    </message>
    <message>
        <source>Ignore category:</source>
        <translation>Kategorie ignorieren:</translation>
    </message>
    <message>
        <source>Ignore category</source>
        <translation>Kategorie ignorieren</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>VIP</source>
        <translation>VIP</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Colleagues</source>
        <translation>Kollegen</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Assorted</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <source>Fields mapping</source>
        <translation>Feldzuordnung</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Select Lotus Notes mapping</source>
        <translation>Lotus-Notes-Zuordnung wählen</translation>
    </message>
    <message>
        <source>General mapping</source>
        <translation>Zuordnung „Allgemein“</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Mobile mapping</source>
        <translation>Zuordnung „Mobil“</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Home mapping</source>
        <translation>Zuordnung „Privat“</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Geschäftlich</translation>
    </message>
    <message>
        <source>Office mapping</source>
        <translation>Zuordnung „Geschäftlich“</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Fax mapping</source>
        <translation>Zuordnung „Fax“</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address mapping</source>
        <translation>Zuordnung „Adresse“</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>E-mail mapping</source>
        <translation>Zuordnung „E-Mail“</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Note mapping</source>
        <translation>Zuordnung „Notiz“</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>WWW mapping</source>
        <translation>Zuordnung „WWW“</translation>
    </message>
    <message>
        <source> Shrink options </source>
        <translation> Kürzungsoptionen </translation>
    </message>
    <message>
        <source>Vowels</source>
        <translation>Vokale</translation>
    </message>
    <message>
        <source>Punctuation marks</source>
        <translation>Satzzeichen</translation>
    </message>
    <message>
        <source>Check messages</source>
        <translation>Nachrichten prüfen</translation>
    </message>
    <message>
        <source> Sample </source>
        <translation> Beispiel </translation>
    </message>
    <message>
        <source>Compression level</source>
        <translation>Kürzungsgrad</translation>
    </message>
    <message>
        <source>Longer</source>
        <translation>Länger</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Keine Kürzung</translation>
    </message>
    <message>
        <source>Remove extra space</source>
        <translation>Überflüssige Leerzeichen entfernen</translation>
    </message>
    <message>
        <source>Replace long words</source>
        <translation>Lange Wörter ersetzen</translation>
    </message>
    <message>
        <source>Remove all spaces</source>
        <translation>Alle Leerzeichen entfernen</translation>
    </message>
    <message>
        <source>Remove spaces/punctuation</source>
        <translation>Leerzeichen/Satzzeichen entfernen</translation>
    </message>
    <message>
        <source>Remove vowels</source>
        <translation>Vokale entfernen</translation>
    </message>
    <message>
        <source>Shorter</source>
        <translation>Kürzer</translation>
    </message>
    <message>
        <source>Sample text</source>
        <translation>Beispieltext</translation>
    </message>
    <message>
        <source>These options -  to simplify your efforts to fit a message in one SMS. Now it&apos;s 
easy as one, two, three ....</source>
        <translation>Diese Optionen helfen Ihnen, eine Nachricht in eine einzige SMS zu bringen. Jetzt ist es 
kinderleicht ....</translation>
    </message>
    <message>
        <source>(Text length: %d)</source>
        <translation>(Textlänge: %d)</translation>
    </message>
    <message>
        <source>Shrunk text</source>
        <translation>Gekürzter Text</translation>
    </message>
    <message>
        <source> Mobile Country Code List </source>
        <translation> Liste der Mobile Country Codes </translation>
    </message>
    <message>
        <source>Mobile Country Code List</source>
        <translation>Liste der Mobile Country Codes</translation>
    </message>
    <message>
        <source>Add Country</source>
        <translation>Land hinzufügen</translation>
    </message>
    <message>
        <source>Edit Country</source>
        <translation>Land bearbeiten</translation>
    </message>
    <message>
        <source>Delete Country</source>
        <translation>Land löschen</translation>
    </message>
    <message>
        <source> Mobile Network Code List </source>
        <translation> Liste der Mobile Network Codes </translation>
    </message>
    <message>
        <source>Mobile Network Code List</source>
        <translation>Liste der Mobile Network Codes</translation>
    </message>
    <message>
        <source>Add Network</source>
        <translation>Netz hinzufügen</translation>
    </message>
    <message>
        <source>Edit Network</source>
        <translation>Netz bearbeiten</translation>
    </message>
    <message>
        <source>Delete Network</source>
        <translation>Netz löschen</translation>
    </message>
    <message>
        <source> Common </source>
        <translation> Allgemein </translation>
    </message>
    <message>
        <source>Show the number of messages in the folders</source>
        <translation>Anzahl der Nachrichten in den Ordnern anzeigen</translation>
    </message>
    <message>
        <source>Focus a newly arrived message</source>
        <translation>Neu eingegangene Nachricht auswählen</translation>
    </message>
    <message>
        <source> SMS Edit </source>
        <translation> SMS bearbeiten </translation>
    </message>
    <message>
        <source>Include the message in a reply</source>
        <translation>Nachricht in die Antwort übernehmen</translation>
    </message>
    <message>
        <source>Add &quot;Re: &quot; to a reply</source>
        <translation>„Re: “ vor eine Antwort setzen</translation>
    </message>
    <message>
        <source>Add &quot;Fw: &quot; to a forward</source>
        <translation>„Fw: “ vor eine Weiterleitung setzen</translation>
    </message>
    <message>
        <source>Messages status</source>
        <translation>Nachrichtenstatus</translation>
    </message>
    <message>
        <source>Mark a shown message read after</source>
        <translation>Angezeigte Nachricht als gelesen markieren nach</translation>
    </message>
    <message>
        <source>Mark a message read after (seconds)</source>
        <translation>Nachricht als gelesen markieren nach (Sekunden)</translation>
    </message>
    <message>
        <source>second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>Mark messages saved to Drafts unread</source>
        <translation>In „Entwürfe“ gespeicherte Nachrichten als ungelesen markieren</translation>
    </message>
    <message>
        <source>Mark messages sent to the Outbox unread</source>
        <translation>In den Postausgang gestellte Nachrichten als ungelesen markieren</translation>
    </message>
    <message>
        <source>Confirm deleting messages</source>
        <translation>Löschen von Nachrichten bestätigen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source> Events list </source>
        <translation> Terminliste </translation>
    </message>
    <message>
        <source>Show today&apos;s events in bold</source>
        <translation>Heutige Termine fett anzeigen</translation>
    </message>
    <message>
        <source>Highlight events of the same date</source>
        <translation>Termine desselben Datums hervorheben</translation>
    </message>
    <message>
        <source>Event details background:</source>
        <translation>Hintergrund der Termindetails:</translation>
    </message>
    <message>
        <source>Event details background</source>
        <translation>Hintergrund der Termindetails</translation>
    </message>
    <message>
        <source>Highlight the event location</source>
        <translation>Ort des Termins hervorheben</translation>
    </message>
    <message>
        <source>Outdated events:</source>
        <translation>Abgelaufene Termine:</translation>
    </message>
    <message>
        <source>Outdated events</source>
        <translation>Abgelaufene Termine</translation>
    </message>
    <message>
        <source>Events are outdated after (days):</source>
        <translation>Termine laufen ab nach (Tagen):</translation>
    </message>
    <message>
        <source>Events are outdated after (days)</source>
        <translation>Termine laufen ab nach (Tagen)</translation>
    </message>
    <message>
        <source> Planner </source>
        <translation> Terminplanung </translation>
    </message>
    <message>
        <source>Show the to-do list</source>
        <translation>Aufgabenliste anzeigen</translation>
    </message>
    <message>
        <source>Active time starts at:</source>
        <translation>Aktive Zeit beginnt um:</translation>
    </message>
    <message>
        <source>Active time starts at</source>
        <translation>Aktive Zeit beginnt um</translation>
    </message>
    <message>
        <source>Active time ends at:</source>
        <translation>Aktive Zeit endet um:</translation>
    </message>
    <message>
        <source>Active time ends at</source>
        <translation>Aktive Zeit endet um</translation>
    </message>
    <message>
        <source>Active time:</source>
        <translation>Aktive Zeit:</translation>
    </message>
    <message>
        <source>Active time</source>
        <translation>Aktive Zeit</translation>
    </message>
    <message>
        <source>Non-active time:</source>
        <translation>Inaktive Zeit:</translation>
    </message>
    <message>
        <source>Non-active time</source>
        <translation>Inaktive Zeit</translation>
    </message>
    <message>
        <source>Show only the active time</source>
        <translation>Nur die aktive Zeit anzeigen</translation>
    </message>
    <message>
        <source>Week starts on:</source>
        <translation>Woche beginnt am:</translation>
    </message>
    <message>
        <source>Week starts on</source>
        <translation>Woche beginnt am</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Time format:</source>
        <translation>Zeitformat:</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>AM/PM</source>
        <translation>AM/PM</translation>
    </message>
    <message>
        <source>&quot;Load from file&quot; function behaviour</source>
        <translation>Verhalten der Funktion „Aus Datei laden“</translation>
    </message>
    <message>
        <source>Add new records to the calendar</source>
        <translation>Neue Einträge zum Kalender hinzufügen</translation>
    </message>
    <message>
        <source>Delete all records, then load the file</source>
        <translation>Alle Einträge löschen, dann die Datei laden</translation>
    </message>
    <message>
        <source> Images </source>
        <translation> Bilder </translation>
    </message>
    <message>
        <source>Show full-size images as hints</source>
        <translation>Bilder in voller Größe als Hinweis anzeigen</translation>
    </message>
    <message>
        <source>Show all folders of the memory card in the phone tree</source>
        <translation>Alle Ordner der Speicherkarte im Telefonbaum anzeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Connection &amp; Common</source>
        <translation>Verbindung &amp; Allgemeines</translation>
    </message>
    <message>
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Import &amp; Export</source>
        <translation>Import &amp; Export</translation>
    </message>
    <message>
        <source>Outlook mapping</source>
        <translation>Outlook-Zuordnung</translation>
    </message>
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Add custom port</source>
        <translation>Eigenen Anschluss hinzufügen</translation>
    </message>
    <message>
        <source>Delete custom port</source>
        <translation>Eigenen Anschluss löschen</translation>
    </message>
    <message>
        <source>Ignored categories</source>
        <translation>Ignorierte Kategorien</translation>
    </message>
    <message>
        <source>Search on InfraRed devices</source>
        <translation>Nach Infrarotgeräten suchen</translation>
    </message>
    <message>
        <source>Search on data link cable</source>
        <translation>Am Datenkabel suchen</translation>
    </message>
    <message>
        <source>Windows XP Service Pack 2 native Bluetooth drivers</source>
        <translation>Eigene Bluetooth-Treiber von Windows XP Service Pack 2</translation>
    </message>
    <message>
        <source>WidComm (or Broadcom) Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von WidComm (oder Broadcom)</translation>
    </message>
    <message>
        <source>AVM (BlueFritz) Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von AVM (BlueFritz)</translation>
    </message>
    <message>
        <source>Extended Systems Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von Extended Systems</translation>
    </message>
    <message>
        <source>Blue Soleil Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von Blue Soleil</translation>
    </message>
    <message>
        <source>Mobile Action Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von Mobile Action</translation>
    </message>
    <message>
        <source>Toshiba Bluetooth drivers</source>
        <translation>Bluetooth-Treiber von Toshiba</translation>
    </message>
    <message>
        <source>Windows Mobile and Smartphone devices</source>
        <translation>Windows-Mobile- und Smartphone-Geräte</translation>
    </message>
    <message>
        <source>Connection Port</source>
        <translation>Verbindungsanschluss</translation>
    </message>
    <message>
        <source>Connection type</source>
        <translation>Verbindungsart</translation>
    </message>
    <message>
        <source>Time of beginning cannot be more time of end!</source>
        <translation>Der Beginn darf nicht nach dem Ende liegen!</translation>
    </message>
    <message>
        <source>No Bluetooth virtual COM ports found for the selected driver: %1.<byte value="xd"/>Do you want to see help topic learning how to add virtual COM ports for %1?</source>
        <translation>Für den gewählten Treiber wurden keine virtuellen Bluetooth-COM-Anschlüsse gefunden: %1.<byte value="xd"/>Möchten Sie das Hilfethema lesen, das erklärt, wie virtuelle COM-Anschlüsse für %1 hinzugefügt werden?</translation>
    </message>
    <message>
        <source>Delete %1 from connections list?</source>
        <translation>%1 aus der Verbindungsliste löschen?</translation>
    </message>
    <message>
        <source>Delete %1 group from group list?</source>
        <translation>Gruppe %1 aus der Gruppenliste löschen?</translation>
    </message>
    <message>
        <source>Delete all groups mapping?</source>
        <translation>Alle Gruppenzuordnungen löschen?</translation>
    </message>
    <message>
        <source>All files (*.*)|*.*|Executable files (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd</source>
        <translation>Alle Dateien (*.*)|*.*|Ausführbare Dateien (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd</translation>
    </message>
    <message>
        <source>(Text length: %1)</source>
        <translation>(Textlänge: %1)</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Land:</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Nicht verwendet</translation>
    </message>
    <message>
        <source>Bluetooth serial port</source>
        <translation>Serieller Bluetooth-Anschluss</translation>
    </message>
    <message>
        <source>USB serial port</source>
        <translation>Serieller USB-Anschluss</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Serieller Anschluss</translation>
    </message>
    <message>
        <source>USB modem</source>
        <translation>USB-Modem</translation>
    </message>
    <message>
        <source>Communications port</source>
        <translation>Kommunikationsanschluss</translation>
    </message>
    <message>
        <source>Linked port (%1)</source>
        <translation>Verknüpfter Anschluss (%1)</translation>
    </message>
    <message>
        <source>The country and operator codes could not be saved:</source>
        <translation>Die Länder- und Netzbetreiberkennungen konnten nicht gespeichert werden:</translation>
    </message>
</context>
<context>
    <name>TPBDuplicateNumbersForm</name>
    <message>
        <source>Duplicate phone numbers</source>
        <translation>Doppelte Telefonnummern</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparenz:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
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
    <message>
        <source>%1 values of the file were deleted here or on the phone after they were exported, and were not imported again</source>
        <translation>%1 Werte der Datei wurden nach ihrem Export hier oder auf dem Telefon gelöscht und nicht erneut importiert</translation>
    </message>
    <message>
        <source>%1 entries are contacts you deleted here, and the file brought nothing new to them: they stay deleted</source>
        <translation>%1 Einträge sind Kontakte, die Sie hier gelöscht haben, und die Datei brachte nichts Neues zu ihnen: Sie bleiben gelöscht</translation>
    </message>
    <message>
        <source>These columns were not imported: %1</source>
        <translation>Diese Spalten wurden nicht importiert: %1</translation>
    </message>
    <message>
        <source>Import contacts from CSV file</source>
        <translation>Kontakte aus CSV-Datei importieren</translation>
    </message>
    <message>
        <source>&amp;File name:</source>
        <translation>&amp;Dateiname:</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Column delimiter:</source>
        <translation>&amp;Spaltentrennzeichen:</translation>
    </message>
    <message>
        <source>Column delimiter:</source>
        <translation>Spaltentrennzeichen:</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Semikolon</translation>
    </message>
    <message>
        <source>Tabulation</source>
        <translation>Tabulator</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Other column delimiter</source>
        <translation>Anderes Spaltentrennzeichen</translation>
    </message>
    <message>
        <source>&amp;Text delimiter:</source>
        <translation>&amp;Texttrennzeichen:</translation>
    </message>
    <message>
        <source>Text delimiter:</source>
        <translation>Texttrennzeichen:</translation>
    </message>
    <message>
        <source>Double quotes (&quot;)</source>
        <translation>Doppelte Anführungszeichen (&quot;)</translation>
    </message>
    <message>
        <source>Quotes (&apos;)</source>
        <translation>Einfache Anführungszeichen (&apos;)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>First row contains titles</source>
        <translation>Erste Zeile enthält Überschriften</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>the text is not valid UTF-16</source>
        <translation>der Text ist kein gültiges UTF-16</translation>
    </message>
    <message>
        <source>the file is not a text file</source>
        <translation>die Datei ist keine Textdatei</translation>
    </message>
    <message>
        <source>the file ends inside a quoted cell</source>
        <translation>die Datei endet innerhalb einer Zelle in Anführungszeichen</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Middle name</source>
        <translation>Zweiter Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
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
        <source>E-Mail</source>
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
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Job titile</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Do not import</source>
        <translation>Nicht importieren</translation>
    </message>
    <message>
        <source>Error loading %1 :</source>
        <translation>Fehler beim Laden von %1:</translation>
    </message>
    <message>
        <source>Check selected entries</source>
        <translation>Ausgewählte Einträge markieren</translation>
    </message>
    <message>
        <source>Uncheck selected entries</source>
        <translation>Markierung der ausgewählten Einträge aufheben</translation>
    </message>
    <message>
        <source>Check all entries</source>
        <translation>Alle Einträge markieren</translation>
    </message>
    <message>
        <source>Uncheck all entries</source>
        <translation>Markierung aller Einträge aufheben</translation>
    </message>
    <message>
        <source>Importing contacts from CSV file...</source>
        <translation>Kontakte werden aus der CSV-Datei importiert...</translation>
    </message>
    <message>
        <source>CSV files (*.csv;*.txt;*.tab)|*.csv;*.txt;*.tab|All files (*.*)|*.*</source>
        <translation>CSV-Dateien (*.csv;*.txt;*.tab)|*.csv;*.txt;*.tab|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Entry &lt;font color=&quot;blue&quot;&gt;%1&lt;/font&gt; of &lt;font color=&quot;blue&quot;&gt;%2&lt;/font&gt;</source>
        <translation>Eintrag &lt;font color=&quot;blue&quot;&gt;%1&lt;/font&gt; von &lt;font color=&quot;blue&quot;&gt;%2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Entry %1 of %2</source>
        <translation>Eintrag %1 von %2</translation>
    </message>
    <message>
        <source>%1 rows (the first is row %2) have more cells than the first row: their last cells are not imported</source>
        <translation>%1 Zeilen (die erste ist Zeile %2) haben mehr Zellen als die erste Zeile: Ihre letzten Zellen werden nicht importiert</translation>
    </message>
    <message>
        <source>With this text delimiter a quoted cell runs to the end of the file</source>
        <translation>Mit diesem Texttrennzeichen reicht eine Zelle in Anführungszeichen bis zum Ende der Datei</translation>
    </message>
    <message>
        <source>The import was stopped: %1 of %2 entries were imported</source>
        <translation>Der Import wurde abgebrochen: %1 von %2 Einträgen wurden importiert</translation>
    </message>
    <message>
        <source>%1 entries were imported successfully</source>
        <translation>%1 Einträge wurden erfolgreich importiert</translation>
    </message>
    <message>
        <source>Error importing entries: </source>
        <translation>Fehler beim Importieren der Einträge: </translation>
    </message>
    <message>
        <source>Caller group</source>
        <translation>Anrufergruppe</translation>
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
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TPBNFieldsMappingForm</name>
    <message>
        <source>Fields mapping</source>
        <translation>Feldzuordnung</translation>
    </message>
    <message>
        <source>Select Lotus Notes mapping for the &lt;b&gt;%s&lt;/b&gt; phone field:</source>
        <translation>Lotus-Notes-Zuordnung für das Telefonfeld &lt;b&gt;%s&lt;/b&gt; wählen:</translation>
    </message>
    <message>
        <source>Business phone #2</source>
        <translation>Telefon geschäftlich 2</translation>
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
        <source>Help</source>
        <translation>Hilfe</translation>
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
    <name>TPhoneDrivesModel</name>
    <message>
        <source>Flash card</source>
        <translation>Speicherkarte</translation>
    </message>
    <message>
        <source>RAM memory</source>
        <translation>RAM-Speicher</translation>
    </message>
    <message>
        <source>Hard drive</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>ROM memory</source>
        <translation>ROM-Speicher</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Media type</source>
        <translation>Medientyp</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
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
        <source>Phone&apos;s time was successfully synchronized</source>
        <translation>Die Uhrzeit des Telefons wurde erfolgreich abgeglichen</translation>
    </message>
    <message>
        <source>Error synchronizing phone&apos;s time</source>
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
        <source>Can&apos;t get screenshot</source>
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
        <source>Reading phone information from disk: </source>
        <translation>Telefoninformationen werden von der Festplatte gelesen: </translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ungültiges Kennwort!</translation>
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
        <translation>Ungültiges Format des vollständigen Namens. Das Format MUSS die Parameter „%First“, „%Last“ und „%Middle“ enthalten (ohne Anführungszeichen)</translation>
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
        <source>%1 entries were imported successfully</source>
        <translation>%1 Einträge wurden erfolgreich importiert</translation>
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
        <source>The contacts could not be read from the phone.</source>
        <translation>Die Kontakte konnten nicht vom Telefon gelesen werden.</translation>
    </message>
    <message>
        <source>You haven&apos;t read phonebook from phone yet. Rewriting phonebook now may result in a some contacts loss. Do you want to rewrite the phonebook?</source>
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
        <source>Contacts could not be saved to the phone&apos;s folder: %1</source>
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
        <source>Processing entry %d from %d. Added: %d</source>
        <translation>Eintrag %d von %d wird verarbeitet. Hinzugefügt: %d</translation>
    </message>
    <message>
        <source>Exporting entry %d of %d</source>
        <translation>Eintrag %d von %d wird exportiert</translation>
    </message>
    <message>
        <source>Inspecting contact %d of %d. Changed: %d</source>
        <translation>Kontakt %d von %d wird geprüft. Geändert: %d</translation>
    </message>
    <message>
        <source>Changing phone numbers...</source>
        <translation>Telefonnummern werden geändert...</translation>
    </message>
    <message>
        <source>Replacing text...</source>
        <translation>Text wird ersetzt...</translation>
    </message>
    <message>
        <source>Inspecting contact %d of %d. Updated: %d</source>
        <translation>Kontakt %d von %d wird geprüft. Aktualisiert: %d</translation>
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
        <source>One entry was moved</source>
        <translation>Ein Eintrag wurde verschoben</translation>
    </message>
    <message>
        <source>One entry was copied</source>
        <translation>Ein Eintrag wurde kopiert</translation>
    </message>
    <message>
        <source>The other phone has no caller group named %1: the copies were left out of it. Make the group there and put them in it if you want.</source>
        <translation>Das andere Telefon hat keine Anrufergruppe namens %1: Die Kopien wurden ihr nicht zugeordnet. Legen Sie die Gruppe dort an und ordnen Sie sie zu, wenn Sie möchten.</translation>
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
        <source>Delete current number</source>
        <translation>Aktuelle Nummer löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Microsoft Outlook</source>
        <translation>Microsoft Outlook</translation>
    </message>
    <message>
        <source>Lotus Notes</source>
        <translation>Lotus Notes</translation>
    </message>
    <message>
        <source>Can&apos;t load %1</source>
        <translation>%1 kann nicht geladen werden</translation>
    </message>
    <message>
        <source>Error importing entries: </source>
        <translation>Fehler beim Importieren der Einträge: </translation>
    </message>
    <message>
        <source>Error exporting entries: </source>
        <translation>Fehler beim Exportieren der Einträge: </translation>
    </message>
    <message>
        <source>Open Address Book</source>
        <translation>Adressbuch öffnen</translation>
    </message>
    <message>
        <source>Save address book</source>
        <translation>Adressbuch speichern</translation>
    </message>
    <message>
        <source>Import error: Contacts folder has not been selected</source>
        <translation>Importfehler: Es wurde kein Kontaktordner ausgewählt</translation>
    </message>
    <message>
        <source>Importing selected entries from Microsoft Outlook...</source>
        <translation>Ausgewählte Einträge werden aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing default contacts folder from Microsoft Outlook...</source>
        <translation>Standard-Kontaktordner wird aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing custom contacts folder from Microsoft Outlook...</source>
        <translation>Benutzerdefinierter Kontaktordner wird aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing contacts from Lotus Notes...</source>
        <translation>Kontakte werden aus Lotus Notes importiert...</translation>
    </message>
    <message>
        <source>Importing contacts from Windows Address Book...</source>
        <translation>Kontakte werden aus dem Windows-Adressbuch importiert...</translation>
    </message>
    <message>
        <source>Exporting contacts to Microsoft Outlook (default folder)...</source>
        <translation>Kontakte werden nach Microsoft Outlook exportiert (Standardordner)...</translation>
    </message>
    <message>
        <source>Exporting contacts to Microsoft Outlook (custom folder)...</source>
        <translation>Kontakte werden nach Microsoft Outlook exportiert (benutzerdefinierter Ordner)...</translation>
    </message>
    <message>
        <source>Export error: folder has not been selected</source>
        <translation>Exportfehler: Es wurde kein Ordner ausgewählt</translation>
    </message>
    <message>
        <source>%1 entries were exported successfully</source>
        <translation>%1 Einträge wurden erfolgreich exportiert</translation>
    </message>
    <message>
        <source>Nothing needed exporting: no contact changed here since the last exchange</source>
        <translation>Es musste nichts exportiert werden: Seit dem letzten Abgleich wurde hier kein Kontakt geändert</translation>
    </message>
    <message>
        <source>Exporting contacts to Windows Address Book...</source>
        <translation>Kontakte werden in das Windows-Adressbuch exportiert...</translation>
    </message>
    <message>
        <source>Cannot write to file</source>
        <translation>In die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II</source>
        <translation>Diese Datei wurde mit Zandrel II erstellt</translation>
    </message>
    <message>
        <source>Exporting entry %1 of %2</source>
        <translation>Eintrag %1 von %2 wird exportiert</translation>
    </message>
    <message>
        <source>Export process was interrupted by user</source>
        <translation>Der Export wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Exporting contacts to %1 file...</source>
        <translation>Kontakte werden in eine %1-Datei exportiert...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Zandrel will now dial a phone number. This may result in a charge to your phone bill. Do you wish to continue?</source>
        <translation>Zandrel wählt jetzt eine Telefonnummer. Dadurch können Ihnen Telefonkosten entstehen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Prompt for billable events in future</source>
        <translation>Künftig bei kostenpflichtigen Vorgängen nachfragen</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Total: %1 duplicate numbers</source>
        <translation>Gesamt: %1 doppelte Nummern</translation>
    </message>
    <message>
        <source>No duplicate phone numbers were found</source>
        <translation>Es wurden keine doppelten Telefonnummern gefunden</translation>
    </message>
    <message>
        <source>Find next &quot;%1&quot;</source>
        <translation>„%1“ weitersuchen</translation>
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
        <source>Select directory to save contacts</source>
        <translation>Ordner zum Speichern der Kontakte wählen</translation>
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
        <source>Do you want to stop the operation?</source>
        <translation>Möchten Sie den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Searching contacts to update...</source>
        <translation>Zu aktualisierende Kontakte werden gesucht...</translation>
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
        <source>Illegal:</source>
        <translation>Ungültig:</translation>
    </message>
    <message>
        <source>%1 deleted contact(s) stay on the phone: this program cannot delete a contact on the phone. Delete them on the phone itself; here they stay among the deleted items.</source>
        <translation>%1 gelöschte(r) Kontakt(e) bleiben auf dem Telefon: Dieses Programm kann keinen Kontakt auf dem Telefon löschen. Löschen Sie sie auf dem Telefon selbst; hier bleiben sie unter den gelöschten Einträgen.</translation>
    </message>
    <message>
        <source>%1 had neither a name nor a company to name a file by.</source>
        <translation>%1 hatte(n) weder einen Namen noch eine Firma, nach der die Datei benannt werden kann.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte(n) nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>No vCard was found in %1</source>
        <translation>In %1 wurde keine vCard gefunden</translation>
    </message>
    <message>
        <source>%1 values could not be kept on this phone:</source>
        <translation>%1 Werte konnten auf diesem Telefon nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>These contacts were changed here, but the phone no longer has them:
%1
The phone may hold them under new numbers; reading the phone first finds them. Write them to the phone as new contacts?</source>
        <translation>Diese Kontakte wurden hier geändert, aber das Telefon hat sie nicht mehr:
%1
Das Telefon hat sie vielleicht unter neuen Nummern; wenn Sie zuerst das Telefon lesen, werden sie gefunden. Als neue Kontakte auf das Telefon schreiben?</translation>
    </message>
    <message>
        <source>%1 entries were merged into contacts of the same name:</source>
        <translation>%1 Einträge wurden mit gleichnamigen Kontakten zusammengeführt:</translation>
    </message>
    <message>
        <source>%1 was changed both here and %2 since the last exchange; neither was written over. Compare the two: to keep one, delete the other and exchange again.</source>
        <translation>%1 wurde seit dem letzten Abgleich hier und %2 geändert; keine der beiden Fassungen wurde überschrieben. Vergleichen Sie beide: Um eine zu behalten, löschen Sie die andere und gleichen Sie erneut ab.</translation>
    </message>
    <message>
        <source>The card of %1 was deleted %2 and was not written again; to send it again, change the contact and export it again.</source>
        <translation>Die Karte von %1 wurde %2 gelöscht und nicht erneut geschrieben; um sie wieder zu senden, ändern Sie den Kontakt und exportieren Sie ihn erneut.</translation>
    </message>
    <message>
        <source>The card of %1 %2 has no room for %3: kept here only, not written there.</source>
        <translation>Die Karte von %1 %2 hat keinen Platz für %3: nur hier behalten, dort nicht geschrieben.</translation>
    </message>
    <message>
        <source>in the desktop contacts</source>
        <translation>in den Desktop-Kontakten</translation>
    </message>
    <message>
        <source>in the address book</source>
        <translation>im Adressbuch</translation>
    </message>
    <message>
        <source>The card of %1 %2 has a new UID: it was taken as the card of the same contact, found by its name or content</source>
        <translation>Die Karte von %1 %2 hat eine neue UID: Sie wurde anhand ihres Namens oder Inhalts als Karte desselben Kontakts übernommen</translation>
    </message>
    <message>
        <source>The card of %1 %2 has a new UID, and more than one contact could be its own: it came in as a contact of its own</source>
        <translation>Die Karte von %1 %2 hat eine neue UID, und mehr als ein Kontakt könnte ihr gehören: Sie wurde als eigener Kontakt übernommen</translation>
    </message>
    <message>
        <source>%1 is the card of a group, no contact: it was not imported</source>
        <translation>%1 ist die Karte einer Gruppe, kein Kontakt: Sie wurde nicht importiert</translation>
    </message>
    <message>
        <source>%1 was not imported: the import options leave out its categories</source>
        <translation>%1 wurde nicht importiert: Die Importoptionen lassen seine Kategorien aus</translation>
    </message>
    <message>
        <source>This phone has no caller group named %1: the pasted contacts were left out of it. Make the group here and put them in it if you want.</source>
        <translation>Dieses Telefon hat keine Anrufergruppe namens %1: Die eingefügten Kontakte wurden ihr nicht zugeordnet. Legen Sie die Gruppe hier an und ordnen Sie sie zu, wenn Sie möchten.</translation>
    </message>
    <message>
        <source>The clipboard does not say which caller groups the contacts were in: the pasted contacts were left out of their groups.</source>
        <translation>Die Zwischenablage gibt nicht an, in welchen Anrufergruppen die Kontakte waren: Die eingefügten Kontakte wurden keiner Gruppe zugeordnet.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Categories that no caller group is named after: %1</source>
        <translation>Kategorien, nach denen keine Anrufergruppe benannt ist: %1</translation>
    </message>
    <message>
        <source>Pictures given as links, which are not fetched: %1 cards</source>
        <translation>Als Verweise angegebene Bilder, die nicht abgerufen werden: %1 Karten</translation>
    </message>
    <message>
        <source>Cards of groups, which are no contacts and were not imported: %1</source>
        <translation>Karten von Gruppen, die keine Kontakte sind und nicht importiert wurden: %1</translation>
    </message>
    <message>
        <source>The card of %1 %2 is new to this program and came in as a contact of its own, while the cards of %3 are gone from there. If it is one of those under a new name, delete the contact you do not want to keep.</source>
        <translation>Die Karte von %1 %2 ist diesem Programm neu und wurde als eigener Kontakt übernommen, während die Karten von %3 dort fehlen. Ist sie eine davon unter neuem Namen, löschen Sie den Kontakt, den Sie nicht behalten möchten.</translation>
    </message>
    <message>
        <source>More than one card or contact is named %1: the contact was written to a card of its own</source>
        <translation>Mehr als eine Karte oder ein Kontakt heißt %1: Der Kontakt wurde auf eine eigene Karte geschrieben</translation>
    </message>
    <message>
        <source>%1 was deleted here or on the phone, and its card %2 did not change since: it was not imported again. To have it again, change the card and import again.</source>
        <translation>%1 wurde hier oder auf dem Telefon gelöscht, und seine Karte %2 hat sich seitdem nicht geändert: Er wurde nicht erneut importiert. Um ihn wieder zu erhalten, ändern Sie die Karte und importieren Sie erneut.</translation>
    </message>
    <message>
        <source>%1 was deleted here or on the phone, but its card was changed %2 since: it was imported again.</source>
        <translation>%1 wurde hier oder auf dem Telefon gelöscht, aber seine Karte wurde seitdem %2 geändert: Er wurde erneut importiert.</translation>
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
    <name>TPlannerPane</name>
    <message>
        <source>Month calendar</source>
        <translation>Monatskalender</translation>
    </message>
    <message>
        <source>To-do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Planner</source>
        <translation>Terminplanung</translation>
    </message>
    <message>
        <source>Contact photo</source>
        <translation>Kontaktfoto</translation>
    </message>
    <message>
        <source>Event details</source>
        <translation>Termindetails</translation>
    </message>
    <message>
        <source>Event type picture</source>
        <translation>Bild der Terminart</translation>
    </message>
    <message>
        <source>Event type</source>
        <translation>Terminart</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Alarm:</source>
        <translation>Erinnerung:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Recurrence:</source>
        <translation>Wiederholung:</translation>
    </message>
</context>
<context>
    <name>TPreviewForm</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit Image</source>
        <translation>Bild einpassen</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>An Breite anpassen</translation>
    </message>
    <message>
        <source>Fit Height</source>
        <translation>An Höhe anpassen</translation>
    </message>
    <message>
        <source>First Image</source>
        <translation>Erstes Bild</translation>
    </message>
    <message>
        <source>Previous Image</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Next Image</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Last Image</source>
        <translation>Letztes Bild</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(Keine)</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&lt;p&gt;Size: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; KB&lt;/p&gt;</source>
        <translation>&lt;p&gt;Größe: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; KB&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Date: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Datum: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Path: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Pfad: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TProfileCopyForm</name>
    <message>
        <source>Select profile(s) to copy</source>
        <translation>Zu kopierende Profile wählen</translation>
    </message>
    <message>
        <source>Current profile (%1) only</source>
        <translation>Nur das aktuelle Profil (%1)</translation>
    </message>
    <message>
        <source>Selected profiles:</source>
        <translation>Ausgewählte Profile:</translation>
    </message>
    <message>
        <source>All profiles</source>
        <translation>Alle Profile</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>TProfileEditPanel</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Ringing type:</source>
        <translation>Klingelart:</translation>
    </message>
    <message>
        <source>Ringing tone:</source>
        <translation>Klingelton:</translation>
    </message>
    <message>
        <source>Message alert tone:</source>
        <translation>Nachrichtensignal:</translation>
    </message>
    <message>
        <source>Chat alert tone:</source>
        <translation>Chat-Signal:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Keypad tones:</source>
        <translation>Tastentöne:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>Vibrating alert</source>
        <translation>Vibrationsalarm</translation>
    </message>
    <message>
        <source>Warning tones</source>
        <translation>Warntöne</translation>
    </message>
    <message>
        <source>Alert for: </source>
        <translation>Signal für: </translation>
    </message>
    <message>
        <source>All calls</source>
        <translation>Alle Anrufe</translation>
    </message>
</context>
<context>
    <name>TProfilesForm</name>
    <message>
        <source>1 of %1 profiles could not be read: %2</source>
        <translation>1 von %1 Profilen konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>1 of %1 profiles could not be written: %2</source>
        <translation>1 von %1 Profilen konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 of %2 profiles could not be read: %3</source>
        <translation>%1 von %2 Profilen konnten nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>%1 of %2 profiles could not be written: %3</source>
        <translation>%1 von %2 Profilen konnten nicht geschrieben werden: %3</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>One profile was copied</source>
        <translation>Ein Profil wurde kopiert</translation>
    </message>
    <message>
        <source>%1 profiles were copied</source>
        <translation>%1 Profile wurden kopiert</translation>
    </message>
    <message>
        <source>The program is checking connection. Please repeat later.</source>
        <translation>Das Programm prüft gerade die Verbindung. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Error reading profiles: </source>
        <translation>Fehler beim Lesen der Profile: </translation>
    </message>
    <message>
        <source>Phone is not connected</source>
        <translation>Das Telefon ist nicht verbunden</translation>
    </message>
    <message>
        <source>Profiles are written successfully</source>
        <translation>Die Profile wurden erfolgreich geschrieben</translation>
    </message>
    <message>
        <source>Error writing profiles: </source>
        <translation>Fehler beim Schreiben der Profile: </translation>
    </message>
    <message>
        <source>The connection was lost at &quot;%1&quot;; some of its settings may have been written. The profiles after it were not written.</source>
        <translation>Die Verbindung ging bei „%1“ verloren; einige seiner Einstellungen wurden möglicherweise geschrieben. Die Profile danach wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>The phone did not take &quot;%1&quot;: %2. The profiles after it were not written.</source>
        <translation>Das Telefon hat „%1“ nicht übernommen: %2. Die Profile danach wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>Kestar Profile files (*.pfl)</source>
        <translation>Kestar-Profildateien (*.pfl)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>line %1 is not a profile</source>
        <translation>Zeile %1 ist kein Profil</translation>
    </message>
    <message>
        <source>Load Profiles from file</source>
        <translation>Profile aus Datei laden</translation>
    </message>
    <message>
        <source>Save Profiles</source>
        <translation>Profile speichern</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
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
        <source>Profiles were saved successfully</source>
        <translation>Die Profile wurden erfolgreich gespeichert</translation>
    </message>
    <message>
        <source>Copy Profile(s) to %1</source>
        <translation>Profile nach %1 kopieren</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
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
        <source>All profiles data</source>
        <translation>Alle Profildaten</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Copy to phone</source>
        <translation>Auf das Telefon kopieren</translation>
    </message>
    <message>
        <source>Copy profiles to another phone</source>
        <translation>Profile auf ein anderes Telefon kopieren</translation>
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
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Colleagues</source>
        <translation>Kollegen</translation>
    </message>
    <message>
        <source>Ringing</source>
        <translation>Klingeln</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ansteigend</translation>
    </message>
    <message>
        <source>Ring once</source>
        <translation>Einmal klingeln</translation>
    </message>
    <message>
        <source>Beep once</source>
        <translation>Einmal piepen</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Lautlos</translation>
    </message>
    <message>
        <source>All calls</source>
        <translation>Alle Anrufe</translation>
    </message>
    <message>
        <source>Several groups</source>
        <translation>Mehrere Gruppen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>Alert for</source>
        <translation>Signal für</translation>
    </message>
    <message>
        <source>Message alert</source>
        <translation>Nachrichtensignal</translation>
    </message>
    <message>
        <source>Chat alert</source>
        <translation>Chat-Signal</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Profiles tools</source>
        <translation>Profilwerkzeuge</translation>
    </message>
    <message>
        <source>Of %1 only the settings changed here were written: the others were not read from the phone and stay as the phone has them.</source>
        <translation>Von %1 wurden nur die hier geänderten Einstellungen geschrieben: die anderen wurden nicht vom Telefon gelesen und bleiben, wie das Telefon sie hat.</translation>
    </message>
    <message>
        <source>Changed both here and on the phone: %1. Your unwritten changes are kept and marked, and the phone&apos;s other settings were taken; the next write sends your changes.</source>
        <translation>Hier und auf dem Telefon geändert: %1. Ihre nicht geschriebenen Änderungen bleiben erhalten und markiert, die übrigen Einstellungen des Telefons wurden übernommen; der nächste Schreibvorgang sendet Ihre Änderungen.</translation>
    </message>
    <message>
        <source>Changed both here and on the phone: %1. The phone&apos;s copy was kept; your changes stay marked here and the next write sends them.</source>
        <translation>Hier und auf dem Telefon geändert: %1. Die Fassung des Telefons wurde behalten; Ihre Änderungen bleiben hier markiert, und der nächste Schreibvorgang sendet sie.</translation>
    </message>
</context>
<context>
    <name>TPropertiesForm</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type of item:</source>
        <translation>Elementtyp:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Total files:</source>
        <translation>Dateien gesamt:</translation>
    </message>
    <message>
        <source>Attributes:</source>
        <translation>Attribute:</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Versteckt</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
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
    <name>TRecurForm</name>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source> Recurrence pattern </source>
        <translation> Wiederholungsmuster </translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Every how many days</source>
        <translation>Alle wie viele Tage</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>Tag(e)</translation>
    </message>
    <message>
        <source>Recur every</source>
        <translation>Wiederholen alle</translation>
    </message>
    <message>
        <source>week(s)</source>
        <translation>Woche(n)</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Recur</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation>Tag des Monats</translation>
    </message>
    <message>
        <source>of every</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Every how many months, on a day</source>
        <translation>Alle wie viele Monate, an einem Tag</translation>
    </message>
    <message>
        <source>month(s)</source>
        <translation>Monat(e)</translation>
    </message>
    <message>
        <source>The</source>
        <translation>Am</translation>
    </message>
    <message>
        <source>Which week of the month</source>
        <translation>Welche Woche des Monats</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Wochentag</translation>
    </message>
    <message>
        <source>Every how many months, on a weekday</source>
        <translation>Alle wie viele Monate, an einem Wochentag</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Month of the weekday</source>
        <translation>Monat des Wochentags</translation>
    </message>
    <message>
        <source>Repeat forever</source>
        <translation>Endlos wiederholen</translation>
    </message>
    <message>
        <source>Repeat until</source>
        <translation>Wiederholen bis</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>First</source>
        <translation>ersten</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>zweiten</translation>
    </message>
    <message>
        <source>Third</source>
        <translation>dritten</translation>
    </message>
    <message>
        <source>Fourth</source>
        <translation>vierten</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>letzten</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
</context>
<context>
    <name>TRenameFolderForm</name>
    <message>
        <source>Rename Folder</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>Type new name for this folder:</source>
        <translation>Neuen Namen für diesen Ordner eingeben:</translation>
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
    <name>TReportModule</name>
    <message>
        <source>Monthly calendar</source>
        <translation>Monatskalender</translation>
    </message>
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
    <message>
        <source>There is error occured while report is compiling.</source>
        <translation>Beim Erstellen des Berichts ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Try restart programm and make report again.</source>
        <translation>Starten Sie das Programm neu und erstellen Sie den Bericht noch einmal.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Preapring report. Please wait...</source>
        <translation>Bericht wird vorbereitet. Bitte warten...</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>Microsoft Excel file</source>
        <translation>Microsoft-Excel-Datei</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
    <message>
        <source>RTF file</source>
        <translation>RTF-Datei</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Bilddatei</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>HTML file</source>
        <translation>HTML-Datei</translation>
    </message>
    <message>
        <source>Simple HTML file</source>
        <translation>Einfache HTML-Datei</translation>
    </message>
    <message>
        <source>XML file</source>
        <translation>XML-Datei</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Phonebook</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Log records</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>To-Do list</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Messaging</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Application manager</source>
        <translation>Programmverwaltung</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Union</source>
        <translation>Vereinigung</translation>
    </message>
    <message>
        <source>No exporters avaliable</source>
        <translation>Keine Exportfunktionen verfügbar</translation>
    </message>
</context>
<context>
    <name>TReportPreviewForm</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Text suchen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Page view</source>
        <translation>Seitenansicht</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Ctrl+Home</source>
        <translation>Ctrl+Home</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>PgUp</translation>
    </message>
    <message>
        <source>PgDown</source>
        <translation>PgDown</translation>
    </message>
    <message>
        <source>Ctrl+End</source>
        <translation>Ctrl+End</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
</context>
<context>
    <name>TRunParameterForm</name>
    <message>
        <source>Run application with the following parameters...</source>
        <translation>Programm mit folgenden Parametern ausführen...</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TSelectContactForm</name>
    <message>
        <source>Select contact</source>
        <translation>Kontakt auswählen</translation>
    </message>
    <message>
        <source>  Select contact you want to add new number to...</source>
        <translation>  Kontakt wählen, dem die neue Nummer hinzugefügt werden soll...</translation>
    </message>
    <message>
        <source>Select contact you want to add new number to...</source>
        <translation>Kontakt wählen, dem die neue Nummer hinzugefügt werden soll...</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TSelectFromPhonebookForm</name>
    <message>
        <source>Select from Phonebook</source>
        <translation>Aus dem Telefonbuch wählen</translation>
    </message>
    <message>
        <source>Type name or select from list:</source>
        <translation>Namen eingeben oder aus der Liste wählen:</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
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
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>TSelectMsgRecipientsForm</name>
    <message>
        <source>Select Recipients</source>
        <translation>Empfänger auswählen</translation>
    </message>
    <message>
        <source>Type name or select from list:</source>
        <translation>Namen eingeben oder aus der Liste wählen:</translation>
    </message>
    <message>
        <source>Message recipients:</source>
        <translation>Empfänger der Nachricht:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Verknüpfungen</translation>
    </message>
    <message>
        <source>All contacts</source>
        <translation>Alle Kontakte</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>To: -&gt;</source>
        <translation>An: -&gt;</translation>
    </message>
    <message>
        <source>Favorites...</source>
        <translation>Favoriten...</translation>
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
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
</context>
<context>
    <name>TSetAlarmForm</name>
    <message>
        <source>Birthday alarm</source>
        <translation>Geburtstagserinnerung</translation>
    </message>
    <message>
        <source>Set alarm</source>
        <translation>Erinnerung einstellen</translation>
    </message>
    <message>
        <source>day(s) before at</source>
        <translation>Tag(e) vorher um</translation>
    </message>
    <message>
        <source>Alarm time</source>
        <translation>Uhrzeit der Erinnerung</translation>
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
    <name>TShortMessageEditForm</name>
    <message>
        <source>New short message</source>
        <translation>Neue Kurznachricht</translation>
    </message>
    <message>
        <source>  To</source>
        <translation>  An</translation>
    </message>
    <message>
        <source>Select recipients</source>
        <translation>Empfänger auswählen</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Request delivery report</source>
        <translation>Zustellbericht anfordern</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Validity</source>
        <translation>Gültigkeit</translation>
    </message>
    <message>
        <source>SMS centre</source>
        <translation>SMS-Zentrale</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Details:</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Nachrichtentext</translation>
    </message>
    <message>
        <source>Short message</source>
        <translation>Kurznachricht</translation>
    </message>
    <message>
        <source>Multimedia message</source>
        <translation>Multimedia-Nachricht</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Bio message</source>
        <translation>BIO-Nachricht</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Phone is busy. Try again after a time.</source>
        <translation>Das Telefon ist beschäftigt. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Message creating failed! Try again after a time.</source>
        <translation>Erstellen der Nachricht fehlgeschlagen! Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Message sending failed! Try again after a time.</source>
        <translation>Senden der Nachricht fehlgeschlagen! Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Creating short message... Wait, please.</source>
        <translation>Kurznachricht wird erstellt... Bitte warten.</translation>
    </message>
    <message>
        <source> Saving short message... Wait, please.</source>
        <translation> Kurznachricht wird gespeichert... Bitte warten.</translation>
    </message>
    <message>
        <source> Sending short message... Wait, please.</source>
        <translation> Kurznachricht wird gesendet... Bitte warten.</translation>
    </message>
    <message>
        <source>The phone cannot take a recipient off a message it holds: %1<byte value="xd"/>
<byte value="xd"/>
The message was not saved. Put the number back into the To field to save the other changes.</source>
        <translation>Das Telefon kann keinen Empfänger aus einer gespeicherten Nachricht entfernen: %1<byte value="xd"/>
<byte value="xd"/>
Die Nachricht wurde nicht gespeichert. Setzen Sie die Nummer wieder in das Feld „An“ ein, um die übrigen Änderungen zu speichern.</translation>
    </message>
    <message>
        <source>The message could not be written.</source>
        <translation>Die Nachricht konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The message was saved as a new message, but the phone kept the old one as well.</source>
        <translation>Die Nachricht wurde als neue Nachricht gespeichert, doch das Telefon hat auch die alte behalten.</translation>
    </message>
    <message>
        <source>Max length unlimited</source>
        <translation>Länge unbegrenzt</translation>
    </message>
    <message>
        <source>Edit short message</source>
        <translation>Kurznachricht bearbeiten</translation>
    </message>
    <message>
        <source>No SMS centre known</source>
        <translation>Keine SMS-Zentrale bekannt</translation>
    </message>
    <message>
        <source>Recipients &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Empfänger &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Text length &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Textlänge &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>The message could not be sent.</source>
        <translation>Die Nachricht konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>You must specify some recipients for the message.</source>
        <translation>Sie müssen Empfänger für die Nachricht angeben.</translation>
    </message>
    <message>
        <source>%1 bytes  (%2 symbols)</source>
        <translation>%1 Byte  (%2 Zeichen)</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Do you want to cancel changes to the message?</source>
        <translation>Möchten Sie die Änderungen an der Nachricht verwerfen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>These messages will be moved to &quot;Deleted items&quot; folder, but not deleted from the phone. To remove them permanently, delete them from &quot;Deleted items&quot; folder.</source>
        <translation>Diese Nachrichten werden in den Ordner „Gelöschte Objekte“ verschoben, aber nicht vom Telefon gelöscht. Um sie endgültig zu entfernen, löschen Sie sie aus dem Ordner „Gelöschte Objekte“.</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Message deleting failed!</source>
        <translation>Löschen der Nachricht fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Connection lost. The message may have been sent.
The Outbox and Sent folders are read again at the next connection; sent again, a message the phone holds is not sent twice.</source>
        <translation>Verbindung unterbrochen. Die Nachricht wurde möglicherweise gesendet.
Die Ordner „Postausgang“ und „Gesendet“ werden bei der nächsten Verbindung erneut gelesen; beim erneuten Senden wird eine Nachricht, die das Telefon bereits hat, nicht ein zweites Mal gesendet.</translation>
    </message>
    <message>
        <source>Connection lost. The message may have been written to Drafts.
The Drafts folder is read again at the next connection; written again, a message the phone holds is not written twice.</source>
        <translation>Verbindung unterbrochen. Die Nachricht wurde möglicherweise in „Entwürfe“ geschrieben.
Der Ordner „Entwürfe“ wird bei der nächsten Verbindung erneut gelesen; beim erneuten Schreiben wird eine Nachricht, die das Telefon bereits hat, nicht ein zweites Mal geschrieben.</translation>
    </message>
    <message>
        <source>Message tools</source>
        <translation>Nachrichtenwerkzeuge</translation>
    </message>
    <message>
        <source>Message view tools</source>
        <translation>Werkzeuge der Nachrichtenansicht</translation>
    </message>
    <message>
        <source>The message was found in Sent: the phone sent it before the connection was lost. It was not sent again.</source>
        <translation>Die Nachricht wurde in „Gesendet“ gefunden: Das Telefon hat sie vor dem Verbindungsabbruch gesendet. Sie wurde nicht erneut gesendet.</translation>
    </message>
    <message>
        <source>The message was found in the Outbox, taken for sending before the connection was lost. It was not sent again.</source>
        <translation>Die Nachricht wurde im „Postausgang“ gefunden, vor dem Verbindungsabbruch zum Senden übernommen. Sie wurde nicht erneut gesendet.</translation>
    </message>
</context>
<context>
    <name>TSpeedDialsPane</name>
    <message>
        <source>Speed dials</source>
        <translation>Kurzwahlen</translation>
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
    <message>
        <source>Cannot create the folder &quot;%1&quot;</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read: %2</source>
        <translation>„%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read and is kept; the calendar was not saved.</source>
        <translation>„%1“ konnte nicht gelesen werden und bleibt erhalten; der Kalender wurde nicht gespeichert.</translation>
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
    <message>
        <source>Loading Phonebook</source>
        <translation>Telefonbuch wird geladen</translation>
    </message>
    <message>
        <source>Loading To-Do list</source>
        <translation>Aufgabenliste wird geladen</translation>
    </message>
    <message>
        <source>Loading Calendar</source>
        <translation>Kalender wird geladen</translation>
    </message>
    <message>
        <source>Loading Messaging</source>
        <translation>Nachrichten werden geladen</translation>
    </message>
    <message>
        <source>Loading Profiles</source>
        <translation>Profile werden geladen</translation>
    </message>
    <message>
        <source>Loading gallery</source>
        <translation>Galerie wird geladen</translation>
    </message>
    <message>
        <source>Loading Log records</source>
        <translation>Protokolleinträge werden geladen</translation>
    </message>
    <message>
        <source>Loading Application manager</source>
        <translation>Anwendungsverwaltung wird geladen</translation>
    </message>
    <message>
        <source>The phone has no IMEI</source>
        <translation>Das Telefon hat keine IMEI</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no IMEI; the phone cannot be kept</source>
        <translation>„%1“ ist keine IMEI; das Telefon kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>A cache file could not be written</source>
        <translation>Eine Cache-Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>This phone keeps no data folder to archive</source>
        <translation>Dieses Telefon hat keinen Datenordner zum Archivieren</translation>
    </message>
    <message>
        <source>This phone cannot be loaded from an archive</source>
        <translation>Dieses Telefon kann nicht aus einem Archiv geladen werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no folder of this program&apos;s: nothing is read or written there.</source>
        <translation>„%1“ ist kein Ordner dieses Programms: Dort wird nichts gelesen oder geschrieben.</translation>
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
    <name>TTableExportProgress</name>
    <message>
        <source>%1 value(s) could not be kept whole in the %2: it has no place for some of their characters, which were written as &quot;?&quot;. CSV, text, RTF, HTML and XML files keep them.</source>
        <translation>%1 Wert(e) konnten in der %2 nicht vollständig gespeichert werden: Sie hat für einige ihrer Zeichen keinen Platz, die als „?“ geschrieben wurden. CSV-, Text-, RTF-, HTML- und XML-Dateien behalten sie.</translation>
    </message>
</context>
<context>
    <name>TTableFileMenu</name>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>CSV files (*.csv)|*.csv|All files (*.*)|*.*</source>
        <translation>CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Miscrosoft Excel</source>
        <translation>Microsoft Excel</translation>
    </message>
    <message>
        <source>Microsoft Excel</source>
        <translation>Microsoft Excel</translation>
    </message>
    <message>
        <source>Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*</source>
        <translation>Microsoft-Excel-Dateien (*.xls)|*.xls|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Text files (*.txt; *.tab)|*.txt;*.tab|All files (*.*)|*.*</source>
        <translation>Textdateien (*.txt; *.tab)|*.txt;*.tab|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|All files (*.*)|*.*</source>
        <translation>Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>HTML file</source>
        <translation>HTML-Datei</translation>
    </message>
    <message>
        <source>HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*</source>
        <translation>HTML-Dateien (*.html, *.htm)|*.html;*.htm|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>SYLK file</source>
        <translation>SYLK-Datei</translation>
    </message>
    <message>
        <source>SYLK files (*.slk)|*.slk|All files (*.*)|*.*</source>
        <translation>SYLK-Dateien (*.slk)|*.slk|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>RTF file</source>
        <translation>RTF-Datei</translation>
    </message>
    <message>
        <source>RTF files (*.rtf)|*.rtf|All files (*.*)|*.*</source>
        <translation>RTF-Dateien (*.rtf)|*.rtf|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>DIF file</source>
        <translation>DIF-Datei</translation>
    </message>
    <message>
        <source>DIF files (*.dif)|*.dif|All files (*.*)|*.*</source>
        <translation>DIF-Dateien (*.dif)|*.dif|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>XML file</source>
        <translation>XML-Datei</translation>
    </message>
    <message>
        <source>XML files (*.xml)|*.xml|All files (*.*)|*.*</source>
        <translation>XML-Dateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>DBF file</source>
        <translation>DBF-Datei</translation>
    </message>
    <message>
        <source>DBF files (*.dbf)|*.dbf|All files (*.*)|*.*</source>
        <translation>DBF-Dateien (*.dbf)|*.dbf|Alle Dateien (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>TTaskEditForm</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Complete task:</source>
        <translation>Aufgabe erledigt:</translation>
    </message>
    <message>
        <source>Task text</source>
        <translation>Text der Aufgabe</translation>
    </message>
    <message>
        <source>Task settings:</source>
        <translation>Aufgabeneinstellungen:</translation>
    </message>
    <message>
        <source>Due Date:</source>
        <translation>Fälligkeitsdatum:</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Alarm:</source>
        <translation>Erinnerung:</translation>
    </message>
    <message>
        <source>Alarm date</source>
        <translation>Datum der Erinnerung</translation>
    </message>
    <message>
        <source>Alarm time</source>
        <translation>Uhrzeit der Erinnerung</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Priorität:</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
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
    <name>TTimeForm</name>
    <message>
        <source>Alarm lead time</source>
        <translation>Vorlaufzeit der Erinnerung</translation>
    </message>
    <message>
        <source>0 minutes</source>
        <translation>0 Minuten</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 Minuten</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 Minuten</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 Minuten</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 Stunden</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 Stunden</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 Tage</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 Tage</translation>
    </message>
    <message>
        <source>5 days</source>
        <translation>5 Tage</translation>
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
    <name>TToDoListForm</name>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>My tasks</source>
        <translation>Meine Aufgaben</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tasks tools</source>
        <translation>Aufgabenwerkzeuge</translation>
    </message>
    <message>
        <source>To-do lists</source>
        <translation>Aufgabenlisten</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Do you want to stop the operation?</source>
        <translation>Möchten Sie den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Processing entry %1 from %2. Added: %3</source>
        <translation>Eintrag %1 von %2 wird verarbeitet. Hinzugefügt: %3</translation>
    </message>
    <message>
        <source>Searching Microsoft Outlook tasks to update...</source>
        <translation>Zu aktualisierende Aufgaben in Microsoft Outlook werden gesucht...</translation>
    </message>
    <message>
        <source>Inspecting task %1 of %2. Updated: %3</source>
        <translation>Aufgabe %1 von %2 wird geprüft. Aktualisiert: %3</translation>
    </message>
    <message>
        <source>Exporting entry %1 of %2</source>
        <translation>Eintrag %1 von %2 wird exportiert</translation>
    </message>
    <message>
        <source>Importing selected entries from Microsoft Outlook...</source>
        <translation>Ausgewählte Einträge werden aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing default tasks folder from Microsoft Outlook...</source>
        <translation>Standard-Aufgabenordner wird aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Importing custom tasks folder from Microsoft Outlook...</source>
        <translation>Benutzerdefinierter Aufgabenordner wird aus Microsoft Outlook importiert...</translation>
    </message>
    <message>
        <source>Import error: Tasks folder has not been selected</source>
        <translation>Importfehler: Es wurde kein Aufgabenordner ausgewählt</translation>
    </message>
    <message>
        <source>Can&apos;t load %1</source>
        <translation>%1 kann nicht geladen werden</translation>
    </message>
    <message>
        <source>%1 entries were imported successfully</source>
        <translation>%1 Einträge wurden erfolgreich importiert</translation>
    </message>
    <message>
        <source>Error importing entries: </source>
        <translation>Fehler beim Importieren der Einträge: </translation>
    </message>
    <message>
        <source>Exporting tasks to Microsoft Outlook (default folder)...</source>
        <translation>Aufgaben werden nach Microsoft Outlook exportiert (Standardordner)...</translation>
    </message>
    <message>
        <source>Exporting tasks to Microsoft Outlook (custom folder)...</source>
        <translation>Aufgaben werden nach Microsoft Outlook exportiert (benutzerdefinierter Ordner)...</translation>
    </message>
    <message>
        <source>Export error: folder has not been selected</source>
        <translation>Exportfehler: Es wurde kein Ordner ausgewählt</translation>
    </message>
    <message>
        <source>%1 entries were exported successfully</source>
        <translation>%1 Einträge wurden erfolgreich exportiert</translation>
    </message>
    <message>
        <source>Error exporting entries: </source>
        <translation>Fehler beim Exportieren der Einträge: </translation>
    </message>
    <message>
        <source>Export process was interrupted by user</source>
        <translation>Der Export wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>This file was created by Zandrel II</source>
        <translation>Diese Datei wurde mit Zandrel II erstellt</translation>
    </message>
    <message>
        <source>Export to %1</source>
        <translation>Export nach %1</translation>
    </message>
    <message>
        <source>Exporting contacts to %1 file...</source>
        <translation>Kontakte werden in eine %1-Datei exportiert...</translation>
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
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Delete %1 selected task(s)?</source>
        <translation>%1 ausgewählte Aufgabe(n) löschen?</translation>
    </message>
    <message>
        <source>Delete ALL tasks?</source>
        <translation>ALLE Aufgaben löschen?</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>To-do list files (*.tdl)|*.tdl|All files (*.*)|*.*</source>
        <translation>Aufgabenlisten (*.tdl)|*.tdl|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Phone is not connected</source>
        <translation>Das Telefon ist nicht verbunden</translation>
    </message>
    <message>
        <source>ReadCalendar: Error.</source>
        <translation>ReadCalendar: Fehler.</translation>
    </message>
    <message>
        <source>Error reading to-do list: </source>
        <translation>Fehler beim Lesen der Aufgabenliste: </translation>
    </message>
    <message>
        <source>Tasks are written successfully</source>
        <translation>Die Aufgaben wurden erfolgreich geschrieben</translation>
    </message>
    <message>
        <source>Error writing to-do list: </source>
        <translation>Fehler beim Schreiben der Aufgabenliste: </translation>
    </message>
    <message>
        <source>Tasks could not be saved to the phone&apos;s folder: %1</source>
        <translation>Die Aufgaben konnten nicht im Ordner des Telefons gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Invalid clipboard format</source>
        <translation>Ungültiges Format in der Zwischenablage</translation>
    </message>
    <message>
        <source>Error saving %1 :</source>
        <translation>Fehler beim Speichern von %1:</translation>
    </message>
    <message>
        <source>Error loading %1 :</source>
        <translation>Fehler beim Laden von %1:</translation>
    </message>
    <message>
        <source>%1 tasks were saved</source>
        <translation>%1 Aufgaben wurden gespeichert</translation>
    </message>
    <message>
        <source>One entry was copied</source>
        <translation>Ein Eintrag wurde kopiert</translation>
    </message>
    <message>
        <source>%1 entries were copied</source>
        <translation>%1 Einträge wurden kopiert</translation>
    </message>
    <message>
        <source>One entry was moved</source>
        <translation>Ein Eintrag wurde verschoben</translation>
    </message>
    <message>
        <source>%1 entries were moved</source>
        <translation>%1 Einträge wurden verschoben</translation>
    </message>
    <message>
        <source>Entry &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; of &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</source>
        <translation>Eintrag &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt; von &lt;font color=&quot;clBlue&quot;&gt;%2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Phone memory: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Telefonspeicher: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Disk: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Festplatte: &lt;font color=&quot;clBlue&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>High: &lt;font color=&quot;clRed&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Hoch: &lt;font color=&quot;clRed&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Normal: &lt;font color=&quot;clBlack&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Normal: &lt;font color=&quot;clBlack&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Low: &lt;font color=&quot;clNavy&quot;&gt;%1&lt;/font&gt;</source>
        <translation>Niedrig: &lt;font color=&quot;clNavy&quot;&gt;%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Write to phone</source>
        <translation>Auf das Telefon schreiben</translation>
    </message>
    <message>
        <source>Restore from deleted</source>
        <translation>Aus gelöschten wiederherstellen</translation>
    </message>
    <message>
        <source>Add task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Delete task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Clear all tasks</source>
        <translation>Alle Aufgaben löschen</translation>
    </message>
    <message>
        <source>More priority</source>
        <translation>Höhere Priorität</translation>
    </message>
    <message>
        <source>Less priority</source>
        <translation>Niedrigere Priorität</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web support</source>
        <translation>Web-Support</translation>
    </message>
    <message>
        <source>Current to-do note</source>
        <translation>Aktuelle Aufgabe</translation>
    </message>
    <message>
        <source>Selected to-do notes...</source>
        <translation>Ausgewählte Aufgaben...</translation>
    </message>
    <message>
        <source>All to-do notes</source>
        <translation>Alle Aufgaben</translation>
    </message>
    <message>
        <source>Done to-do notes...</source>
        <translation>Erledigte Aufgaben...</translation>
    </message>
    <message>
        <source>Undone to-do notes...</source>
        <translation>Unerledigte Aufgaben...</translation>
    </message>
    <message>
        <source>MS Outlook (&amp;Selected tasks)</source>
        <translation>MS Outlook (&amp;Ausgewählte Aufgaben)</translation>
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
        <source>&amp;Lotus Notes to-do list</source>
        <translation>&amp;Lotus-Notes-Aufgabenliste</translation>
    </message>
    <message>
        <source>&amp;CSV file...</source>
        <translation>&amp;CSV-Datei...</translation>
    </message>
    <message>
        <source>&amp;Lotus Notes to-do list...</source>
        <translation>&amp;Lotus-Notes-Aufgabenliste...</translation>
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
        <source>&amp;HTML file...</source>
        <translation>&amp;HTML-Datei...</translation>
    </message>
    <message>
        <source>SYLK file...</source>
        <translation>SYLK-Datei...</translation>
    </message>
    <message>
        <source>RTF file...</source>
        <translation>RTF-Datei...</translation>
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
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Mark as changed</source>
        <translation>Als geändert markieren</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation>Auswahl exportieren</translation>
    </message>
    <message>
        <source>Copy to</source>
        <translation>Kopieren nach</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Verschieben nach</translation>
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
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Not every task of the desktop came in:</source>
        <translation>Nicht alle Aufgaben des Desktops wurden übernommen:</translation>
    </message>
    <message>
        <source>Not written:</source>
        <translation>Nicht geschrieben:</translation>
    </message>
    <message>
        <source>Communication with the phone failed.</source>
        <translation>Die Verbindung mit dem Telefon ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The phone was disconnected.</source>
        <translation>Die Verbindung zum Telefon wurde getrennt.</translation>
    </message>
    <message>
        <source>Deleted on the phone: </source>
        <translation>Auf dem Telefon gelöscht: </translation>
    </message>
    <message>
        <source>Written to the phone: </source>
        <translation>Auf das Telefon geschrieben: </translation>
    </message>
    <message>
        <source>Nothing was written to the phone.</source>
        <translation>Es wurde nichts auf das Telefon geschrieben.</translation>
    </message>
    <message>
        <source>Not written yet (kept for the next write): </source>
        <translation>Noch nicht geschrieben (für das nächste Schreiben vorgemerkt): </translation>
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
        <source>OK</source>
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
        <source>OK</source>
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
        <translation>Ungültiges Format des vollständigen Namens. Das Format MUSS die Parameter „%First“, „%Last“ und „%Middle“ enthalten (ohne Anführungszeichen)</translation>
    </message>
    <message>
        <source>Default Push to talk</source>
        <translation>Standard für Push-to-Talk</translation>
    </message>
    <message>
        <source>All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp|CompuServe GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp</source>
        <translation>Alle (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp|CompuServe-GIF-Bild (*.gif)|*.gif|JPEG-Bilddatei (*.jpg)|*.jpg|JPEG-Bilddatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp</translation>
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
    <name>TWaitAnimSaveForm</name>
    <message>
        <source>Wait please...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Wird gespeichert</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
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
    <name>UpdateCheck</name>
    <message>
        <source>The update information names no version</source>
        <translation>Die Aktualisierungsinformation nennt keine Version</translation>
    </message>
    <message>
        <source>The update information names no page</source>
        <translation>Die Aktualisierungsinformation nennt keine Seite</translation>
    </message>
    <message>
        <source>The web address is not a secure one</source>
        <translation>Die Webadresse ist keine sichere</translation>
    </message>
    <message>
        <source>The update information is too large</source>
        <translation>Die Aktualisierungsinformation ist zu groß</translation>
    </message>
</context>
<context>
    <name>VExcelExport</name>
    <message>
        <source>The sheet is too large for a workbook file</source>
        <translation>Die Tabelle ist zu groß für eine Arbeitsmappendatei</translation>
    </message>
    <message>
        <source>The sheet would need %1 rows; an Excel sheet holds at most %2</source>
        <translation>Die Tabelle bräuchte %1 Zeilen; eine Excel-Tabelle fasst höchstens %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; ist keine gültige Gleitkommazahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>&apos;%1&apos; ist kein gültiges Datum</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time</source>
        <translation>&apos;%1&apos; ist keine gültige Uhrzeit</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>&apos;%1&apos; ist kein gültiges Datum mit Uhrzeit</translation>
    </message>
    <message>
        <source>A sheet holds at most %1 rows</source>
        <translation>Eine Tabelle fasst höchstens %1 Zeilen</translation>
    </message>
    <message>
        <source>A text changed while it was exported</source>
        <translation>Ein Text hat sich während des Exports geändert</translation>
    </message>
</context>
<context>
    <name>WinCEPhone</name>
    <message>
        <source>the device file could not be read</source>
        <translation>die Gerätedatei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>the device file ended before the size the device reported</source>
        <translation>die Gerätedatei endete vor der Größe, die das Gerät meldete</translation>
    </message>
    <message>
        <source>The device has no identity</source>
        <translation>Das Gerät hat keine Kennung</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no device identity; the phone cannot be kept</source>
        <translation>„%1“ ist keine Gerätekennung; das Telefon kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The contacts could not be saved</source>
        <translation>Die Kontakte konnten nicht gespeichert werden</translation>
    </message>
</context>
</TS>
