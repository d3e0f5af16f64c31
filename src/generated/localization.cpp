/*
 * Builds, in code, a record of short built-in messages in seven languages together with a list of
 * variable names. The message table is turned row by row into objects keyed by one-letter language
 * codes, with the support address from the configuration filled in on the way. Both lists share
 * one layout: key "0" describes the columns and the data follows from "1". The language order is
 * kept by position alone in three places, the table rows, the code list and the column labels, so
 * they have to change together.
 */
#include "generated/localization.h"

#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <array>
#include <string>
#include <string_view>

namespace generated {

namespace {

// Where a text names the support address.
constexpr std::string_view kSupportAddressMarker = "{supportEmail}";

// One row of the message table. Every row must give all seven texts: a shorter list still
// compiles, but leaves null pointers at the end, and xmlData would then build a string from null.
struct BuiltInMessage {
    // Stored as a field of the entry. It is separate from the key the entry gets in xmlData, which
    // is only its position: id 101 sits under key "1".
    int id;
    const char* name;
    // English, French, Italian, German, Spanish, Russian, Portuguese.
    std::array<const char*, 7> texts;
};

// Position n here names the language of position n in a row's texts, so "g" at index 3 goes with
// the German text. The codes are also the field names of the finished entries, so changing one
// changes the record's layout.
constexpr std::array<const char*, 7> kLanguageCodes = {"e", "f", "i", "g", "s", "r", "p"};

// clang-format off
const BuiltInMessage kMessages[] = {
    {101, "DONE", {"Done", "Terminé", "Fatto", "Fertig", "Hecho", "Готово", "Concluído"}},
    {102, "downloadServerFail", {
        "Server error.  Please check your internet connection try again later.",
        "Erreur du serveur.  Vérifiez votre connexion Internet et réessayez plus tard.",
        "Errore del server.  Controlla la connessione a Internet e riprova più tardi.",
        "Serverfehler.  Bitte prüfe deine Internetverbindung und versuche es später erneut.",
        "Error del servidor.  Comprueba tu conexión a Internet e inténtalo más tarde.",
        "Ошибка сервера.  Проверьте подключение к интернету и повторите попытку позже.",
        "Erro do servidor.  Verifique sua conexão com a internet e tente novamente mais tarde."}},
    {103, "internetFail", {
        "Unable to download.  Please check your internet connection try again later.",
        "Téléchargement impossible.  Vérifiez votre connexion Internet et réessayez plus tard.",
        "Impossibile scaricare.  Controlla la connessione a Internet e riprova più tardi.",
        "Download nicht möglich.  Bitte prüfe deine Internetverbindung und versuche es später erneut.",
        "No se puede descargar.  Comprueba tu conexión a Internet e inténtalo más tarde.",
        "Не удалось загрузить.  Проверьте подключение к интернету и повторите попытку позже.",
        "Não foi possível baixar.  Verifique sua conexão com a internet e tente novamente mais tarde."}},
    {104, "lost_connection_info", {
        "We've lost connection to the server!  Close and reopen Vexmoor to try again.",
        "La connexion au serveur a été perdue !  Fermez et rouvrez Vexmoor pour réessayer.",
        "Connessione al server persa!  Chiudi e riapri Vexmoor per riprovare.",
        "Die Verbindung zum Server ist abgebrochen!  Schließe Vexmoor und öffne es erneut, um es noch einmal zu versuchen.",
        "¡Se ha perdido la conexión con el servidor!  Cierra y vuelve a abrir Vexmoor para intentarlo de nuevo.",
        "Соединение с сервером потеряно!  Закройте и снова откройте Vexmoor, чтобы повторить попытку.",
        "A conexão com o servidor foi perdida!  Feche e abra o Vexmoor novamente para tentar de novo."}},
    {105, "lost_connection_title", {
        "Lost Connection!", "Connexion perdue !", "Connessione persa!", "Verbindung verloren!",
        "¡Conexión perdida!", "Соединение потеряно!", "Conexão perdida!"}},
    {106, "need_additional_free_space_tag", {
        "Vexmoor can't write to its storage folder.  Check that the folder can be written and that the disk has free space, then press OK.",
        "Vexmoor ne peut pas écrire dans son dossier de stockage.  Vérifiez que le dossier est accessible en écriture et que le disque a de l'espace libre, puis appuyez sur OK.",
        "Vexmoor non riesce a scrivere nella sua cartella di archiviazione.  Controlla che la cartella sia scrivibile e che il disco abbia spazio libero, poi premi OK.",
        "Vexmoor kann nicht in seinen Speicherordner schreiben.  Prüfe, ob der Ordner beschreibbar ist und der Datenträger freien Platz hat, und drücke dann OK.",
        "Vexmoor no puede escribir en su carpeta de almacenamiento.  Comprueba que la carpeta se pueda escribir y que el disco tenga espacio libre, y pulsa OK.",
        "Vexmoor не может записать данные в свою папку хранения.  Проверьте, что папка доступна для записи и на диске есть свободное место, затем нажмите OK.",
        "O Vexmoor não consegue gravar na sua pasta de armazenamento.  Verifique se a pasta permite gravação e se o disco tem espaço livre, depois toque em OK."}},
    {107, "new_client_required_desc", {
        "A new update is available for download.",
        "Une nouvelle mise à jour est disponible au téléchargement.",
        "È disponibile un nuovo aggiornamento da scaricare.",
        "Ein neues Update steht zum Download bereit.",
        "Hay una nueva actualización disponible para descargar.",
        "Доступно новое обновление для загрузки.",
        "Uma nova atualização está disponível para download."}},
    {108, "new_client_required_title", {
        "Upgrade Required!", "Mise à jour requise !", "Aggiornamento necessario!", "Update erforderlich!",
        "¡Actualización necesaria!", "Требуется обновление!", "Atualização necessária!"}},
    {109, "player_suspended_desc", {
        "Your account has been suspended.  Please contact {supportEmail} for help.  (pid: #playerId)",
        "Votre compte a été suspendu.  Contactez {supportEmail} pour obtenir de l'aide.  (pid: #playerId)",
        "Il tuo account è stato sospeso.  Contatta {supportEmail} per assistenza.  (pid: #playerId)",
        "Dein Konto wurde gesperrt.  Bitte wende dich an {supportEmail}, um Hilfe zu erhalten.  (pid: #playerId)",
        "Tu cuenta ha sido suspendida.  Ponte en contacto con {supportEmail} para obtener ayuda.  (pid: #playerId)",
        "Ваша учётная запись заблокирована.  Обратитесь за помощью по адресу {supportEmail}.  (pid: #playerId)",
        "Sua conta foi suspensa.  Entre em contato com {supportEmail} para obter ajuda.  (pid: #playerId)"}},
    {110, "player_suspended_title", {
        "Suspended account", "Compte suspendu", "Account sospeso", "Konto gesperrt", "Cuenta suspendida",
        "Учётная запись заблокирована", "Conta suspensa"}},
    {111, "server_maintenance_desc", {
        "Server maintenance is underway.  Try again later.",
        "Maintenance du serveur en cours.  Réessayez plus tard.",
        "Manutenzione del server in corso.  Riprova più tardi.",
        "Der Server wird gerade gewartet.  Versuche es später erneut.",
        "El servidor está en mantenimiento.  Inténtalo más tarde.",
        "На сервере идут технические работы.  Повторите попытку позже.",
        "O servidor está em manutenção.  Tente novamente mais tarde."}},
    {112, "server_maintenance_title", {
        "Server maintenance", "Maintenance du serveur", "Manutenzione del server", "Serverwartung",
        "Mantenimiento del servidor", "Техническое обслуживание", "Manutenção do servidor"}},
    {113, "timeLeft", {
        "Time Left:", "Temps restant :", "Tempo rimasto:", "Verbleibende Zeit:", "Tiempo restante:",
        "Осталось времени:", "Tempo restante:"}},
    {114, "wifiDisabledButtons", {
        "Proceed,Settings", "Continuer,Réglages", "Procedi,Impostazioni", "Fortfahren,Einstellungen",
        "Continuar,Ajustes", "Продолжить,Настройки", "Prosseguir,Ajustes"}},
    {115, "wifiIsDisabled", {
        "Wifi is disabled.  Press 'Settings' to go to settings, 'Proceed' to download anyway.",
        "Le Wi-Fi est désactivé.  Appuyez sur « Réglages » pour ouvrir les réglages, ou sur « Continuer » pour télécharger quand même.",
        "Il Wi-Fi è disattivato.  Premi 'Impostazioni' per aprire le impostazioni, 'Procedi' per scaricare comunque.",
        "WLAN ist deaktiviert.  Tippe auf 'Einstellungen', um die Einstellungen zu öffnen, oder auf 'Fortfahren', um trotzdem herunterzuladen.",
        "El wifi está desactivado.  Pulsa 'Ajustes' para ir a los ajustes o 'Continuar' para descargar de todos modos.",
        "Wi-Fi отключён.  Нажмите «Настройки», чтобы открыть настройки, или «Продолжить», чтобы всё равно начать загрузку.",
        "O Wi-Fi está desativado.  Toque em 'Ajustes' para abrir os ajustes ou em 'Prosseguir' para baixar mesmo assim."}},
    {116, "reconnecting_info", {
        "Reconnecting to the server...", "Reconnexion au serveur...", "Riconnessione al server...",
        "Verbindung zum Server wird wiederhergestellt...", "Reconectando con el servidor...",
        "Повторное подключение к серверу...", "Reconectando ao servidor..."}},
    // The loading screen's title, shown before the data file's texts are read.
    {117, "loading", {"Loading", "Chargement", "Caricamento", "Lädt", "Cargando", "Загрузка", "Carregando"}},
};
// clang-format on

// The variables texts may name; the session's own values back some of them.
const char* const kVariables[] = {"level", "pet", "playerId", "gameCenter", "iTunesStore", "building"};

// Takes the text by value, so the table's own string is never touched. Only the first marker is
// replaced, which means a text may name the address once. Other placeholders, such as #playerId,
// are left in place.
std::string withSupportAddress(std::string text, const std::string& address) {
    // A text without the marker comes back unchanged, so the caller can pass every text through
    // here without asking which ones need it. An empty address would just remove the marker and
    // leave the rest of the sentence as it is.
    if (const size_t marker = text.find(kSupportAddressMarker); marker != std::string::npos)
        text.replace(marker, kSupportAddressMarker.size(), address);
    return text;
}

// Makes the row for key "0" of the messages. It has the same fields as a real message entry, but
// each holds a label for its column instead of a value, so a field added to the entries in xmlData
// belongs here too.
rt::ObjectPtr messageDescription() {
    auto description = rt::Object::create();
    description->set("id", "Record id");
    description->set("name", "Tag");
    // Same order as kLanguageCodes, with at least as many names, because the loop below runs to
    // the size of the code list and uses the same index for both.
    const char* const languages[] = {"English", "French",  "Italian",   "German",
                                     "Spanish", "Russian", "Portuguese"};
    for (size_t language = 0; language < kLanguageCodes.size(); ++language)
        description->set(kLanguageCodes[language], languages[language]);
    return description;
}

// Makes the row for key "0" of the variables. It describes four columns, while the entries built
// in xmlData fill in only "name"; whoever reads them must cope with the other three being absent.
rt::ObjectPtr variableDescription() {
    auto description = rt::Object::create();
    description->set("name", "Variable name");
    description->set("alias", "Other names");
    description->set("format", "normal, percent, absolute percent or multiplier");
    description->set("ignore_zero", "Skip zeros found in nested objects");
    return description;
}

} // namespace

// Each call builds the whole record anew from the constant tables, so nothing is cached between
// calls.
rt::ObjectPtr localization::xmlData() {
    // Read once per call and used for all texts. The configuration has to hold the address before
    // this runs, since a record already built does not follow a later change.
    const std::string supportAddress = rt::Config::instance().getString("supportEmail");

    auto messages = rt::Object::create();
    messages->set("0", rt::Value(messageDescription()));
    // Starts at 1 because "0" is taken by the description; starting at 0 would overwrite it with
    // the first message.
    int index = 1;
    for (const BuiltInMessage& message : kMessages) {
        auto entry = rt::Object::create();
        entry->set("id", message.id);
        entry->set("name", message.name);
        // Spreads the row over one field per language: for "DONE", "e" becomes "Done", "f" becomes
        // "Terminé" and so on to "p". In "player_suspended_desc" the address is put into each of
        // the seven texts separately.
        for (size_t language = 0; language < kLanguageCodes.size(); ++language)
            entry->set(kLanguageCodes[language], withSupportAddress(message.texts[language], supportAddress));
        // Keys are positions written as strings, so the 17 messages get "1" to "17". A row
        // inserted in the middle shifts the keys of all rows after it, while their ids stay the
        // same.
        messages->set(std::to_string(index++), rt::Value(entry));
    }

    auto variables = rt::Object::create();
    variables->set("0", rt::Value(variableDescription()));
    // The counter is shared with the messages and would otherwise go on from 18. After the reset
    // the six variables get "1" for "level" up to "6" for "building".
    index = 1;
    for (const char* name : kVariables) {
        auto entry = rt::Object::create();
        entry->set("name", name);
        variables->set(std::to_string(index++), rt::Value(entry));
    }

    auto record = rt::Object::create();
    // The two lists stay apart under their own names, so equal keys such as "1" in both do not
    // clash.
    record->set("msg", rt::Value(messages));
    record->set("var", rt::Value(variables));
    return record;
}

} // namespace generated
