Zandrel II – Tipps des Tages
Ein Doppelklick auf den Alias eines Telefons auf der *!Stammseite!* des Baums öffnet dieses Telefon.
||
„Alle Daten lesen...“ im Menü „Telefon“ liest das ganze Telefon in einem Durchgang; mit _!Esc!_ brechen Sie
ab.
||
Jedes Telefon hält eine Kopie seiner Daten in einem Zwischenspeicher-Ordner, der nach seiner IMEI benannt ist;
so können Sie die Kontakte eines Telefons ansehen, auch wenn es nicht verbunden ist.
||
_!Sperren!_ unter „Telefonzugang“ verbirgt die Daten eines Telefons, bis sein Kennwort erneut eingegeben wird.
Das Programm speichert nur einen Hashwert des Kennworts.
||
Tippen Sie in der Tabelle des Telefonbuchs die ersten Buchstaben eines Namens, um zu diesem Kontakt zu springen.
||
Gelöschte Kontakte bleiben bis zum nächsten Schreiben auf das Telefon #!wiederherstellbar!#.
||
Drücken Sie *!F1!*, um die Hilfe zu öffnen; die Schaltfläche „Hilfe“ eines Fensters öffnet sie beim Thema dieses
Fensters.
