/*
 * Holds the game's texts in English, Spanish and Catalan and looks them up by key. The constant
 * rows are copied once, on the first lookup or an explicit load, into a map from key to language
 * to text, which every later lookup reads. A lookup without a language first settles the current
 * one: the override if it is set, otherwise the player's setting. Placeholders such as %d and %s
 * come back untouched for the caller to fill in. A key or language that is not found gives an
 * empty string and one warning, so a screen shows a blank instead of failing.
 */
#include "text/LocalizedStrings.h"

#include <map>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "settings/UserSettings.h"

namespace {

constexpr const char* kTag = "LocalizedStrings";

// One row of the table below. Rows are filled by position, so the member order here must match the
// column order there; two swapped translations would still compile and simply appear in the wrong
// language.
struct Entry {
    // Matched exactly, upper and lower case included: "resetdata" is the confirmation question,
    // while "resetData" is the label of the menu entry. Keys have to be unique, since a second row
    // with the same key would replace the first in the map.
    const char* key;
    // This and the next two members must all be given in every row. A column left out would be a
    // null pointer, and building a std::string from null while loading is undefined behaviour. A
    // text that should be blank needs "" instead.
    const char* en;
    const char* es;
    const char* ca;
};

// Every text of the game. Translations keep the English line structure (the
// screens lay the lines out one by one, and the credits interleave the names
// with the blank lines of their titles) and the placeholders in their order.
// "$" is the currency sign in every language; Spanish and Catalan write it
// after the amount with a space ("500 $", "%s $"). docs/glossary.md has the
// word for every game term in the three languages. Buttons and menu entries
// name their action in the infinitive in Spanish and Catalan ("Comprar",
// "Sortir"), as software in both languages does; sentences addressed to the
// player keep the imperative.
const Entry kEntries[] = {
    {"splash1", "The human end is near...\nHollowstrike has begun",
     "El fin de la humanidad está cerca...\nEl Hollowstrike ha comenzado",
     "La fi de la humanitat està a prop...\nL'Hollowstrike ha començat"},
    {"splash2", "But a survivor resists", "Pero un superviviente resiste", "Però un supervivent resisteix"},
    {"creditstitles",
     "Main Programming:\n\n\nMusic and FX:\n\n\nConcept Art and Design:\n\n\nConga levels "
     "song:\n\n\n\n\nSpecial "
     "thanks:",
     "Programación principal:\n\n\nMúsica y efectos:\n\n\nArte conceptual y diseño:\n\n\nCanción de los "
     "niveles "
     "conga:\n\n\n\n\nAgradecimientos especiales:",
     "Programació principal:\n\n\nMúsica i efectes:\n\n\nArt conceptual i disseny:\n\n\nCançó dels nivells "
     "conga:\n\n\n\n\nAgraïments especials:"},
    {"resetdata", "Are you sure you want to reset ALL data??\nThis can't be undone!",
     "¿¿Seguro que quieres borrar TODOS los datos??\n¡Esto no se puede deshacer!",
     "Segur que vols esborrar TOTES les dades??\nAixò no es pot desfer!"},
    {"tutorial1", "This is the control pad.\nMove your thumb over it to\ncontrol the crosshair.",
     "Este es el mando.\nDesliza el pulgar sobre él para\ncontrolar el punto de mira.",
     "Aquest és el comandament.\nPassa-hi el polze per sobre per\ncontrolar el punt de mira."},
    {"tutorial2", "This is your health bar.", "Esta es tu barra de vida.",
     "Aquesta és la teva barra de vida."},
    {"tutorial3", "This is your action button.\nPush it to shoot enemies.",
     "Este es tu botón de acción.\nPúlsalo para disparar a los enemigos.",
     "Aquest és el teu botó d'acció.\nPrem-lo per disparar als enemics."},
    {"tutorial4",
     "Every shoot you make, your weapon\nwill reload. This bar indicates\nwhen you can fire again.\nSome "
     "weapons "
     "have more than one\nshoot before reloading.",
     "Cada vez que disparas, tu arma\nse recarga. Esta barra indica\ncuándo puedes volver a "
     "disparar.\nAlgunas "
     "armas tienen más de un\ndisparo antes de recargar.",
     "Cada cop que dispares, la teva arma\nes recarrega. Aquesta barra indica\nquan pots tornar a "
     "disparar.\nAlgunes armes tenen més d'un\ntret abans de recarregar."},
    {"theend",
     "You have defeated the evil and\nsaved your land.\n\nBut something is approaching from\nthe deep "
     "sea...\n\n\n...The End???",
     "Has derrotado el mal y salvado\ntu tierra.\n\nPero algo se aproxima desde\nlas profundidades del "
     "mar...\n\n\n...Fin???",
     "Has derrotat el mal i salvat\nla teva terra.\n\nPerò alguna cosa s'aproxima\ndes de les profunditats "
     "del "
     "mar...\n\n\n...Fi???"},
    {"play", "PLAY", "JUGAR", "JUGAR"},
    {"normalmode", "Normal mode", "Modo normal", "Mode normal"},
    {"endlessmode", "Endless mode", "Modo infinito", "Mode infinit"},
    {"getcoins", "Get 500$!", "Conseguir 500 $", "Aconseguir 500 $"},
    {"sharefb", "Share!", "Compartir", "Compartir"},
    {"musicOn", "Music: On", "Música: Sí", "Música: Sí"},
    {"musicOff", "Music: Off", "Música: No", "Música: No"},
    {"soundsOn", "Sounds: On", "Sonidos: Sí", "Sons: Sí"},
    {"soundsOff", "Sounds: Off", "Sonidos: No", "Sons: No"},
    {"leftHanded", "Left Handed", "Zurdo", "Esquerrans"},
    {"rightHanded", "Right Handed", "Diestro", "Dretans"},
    {"resetData", "Reset Data", "Borrar datos", "Esborrar dades"},
    {"credits", "Credits", "Créditos", "Crèdits"},
    {"tutorial", "Tutorial", "Tutorial", "Tutorial"},
    {"armory", "Armory", "Armería", "Armeria"},
    {"continue", "Continue", "Continuar", "Continuar"},
    {"upgrade", "Upgrade", "Mejorar", "Millorar"},
    {"buy", "Buy", "Comprar", "Comprar"},
    {"upgrade?", "Upgrade?", "¿Mejorar?", "Millorar?"},
    {"buy?", "Buy?", "¿Comprar?", "Comprar?"},
    {"price", "Price: $%s", "Precio: $%s", "Preu: $%s"},
    {"equip", "Equip", "Equipar", "Equipar"},
    {"ok", "OK", "Aceptar", "D'acord"},
    {"yes", "YES", "SÍ", "SÍ"},
    {"no", "NO", "NO", "NO"},
    {"loading", "Loading...", "Cargando...", "Carregant..."},
    {"go", "GO!!", "¡¡YA!!", "ENDAVANT!!"},
    {"levelcompleted", "LEVEL %d-%d COMPLETED!!", "¡NIVEL %d-%d COMPLETADO!", "NIVELL %d-%d COMPLETAT!!"},
    {"levelcompletedn", "LEVEL %d COMPLETED!!", "¡NIVEL %d COMPLETADO!", "NIVELL %d COMPLETAT!!"},
    {"resume", "Resume", "Reanudar", "Reprendre"},
    {"exit", "Exit", "Salir", "Sortir"},
    {"retry", "Retry", "Reintentar", "Tornar-hi"},
    {"next", "Next", "Siguiente", "Següent"},
    {"monstersleft", "Monsters left: %d", "Monstruos restantes: %d", "Monstres restants: %d"},
    {"killboss", "Kill the boss first!", "¡Mata primero al jefe!", "Mata primer el cap!"},
    {"killallbosses", "Kill all bosses first!", "¡Mata primero a todos los jefes!",
     "Mata primer tots els caps!"},
    {"dontkillhuman", "Don't kill any human!", "¡No mates a ningún humano!", "No matis cap humà!"},
    {"timeleft", "Time left: %02d:%02d", "Tiempo: %02d:%02d", "Temps: %02d:%02d"},
    {"money", "Money earned: %s $ \nTotal money: %s $ ", "Dinero ganado: %s $ \nDinero total: %s $ ",
     "Diners guanyats: %s $ \nDiners totals: %s $ "},
    {"youdied", "You have died!", "¡Has muerto!", "Has mort!"},
    {"-", "-", "-", "-"},
    {"rifle", "Rifle", "Rifle", "Fusell"},
    {"shotgun", "Shotgun", "Escopeta", "Escopeta"},
    {"assault", "Assault rifle", "Rifle de asalto", "Fusell d'assalt"},
    {"smg", "SMG", "Subfusil", "Subfusell"},
    {"minigun", "Minigun", "Minigun", "Minigun"},
    {"plasmagun", "Plasma gun", "Arma de plasma", "Arma de plasma"},
    {"grenade", "Grenade", "Granada", "Granada"},
    {"missilelauncher", "Missile launcher", "Lanzamisiles", "Llançamíssils"},
    {"napalmg", "Napalm gren.", "Gran. napalm", "Gran. napalm"},
    {"timegrenade", "Time gren.", "Gran. tiempo", "Gran. temps"},
    {"nucleargren", "Nuclear gren.", "Gran. nuclear", "Gran. nuclear"},
    {"bombardment", "Bombardment", "Bombardeo", "Bombardeig"},
    {"napalmbomb", "Napalm bomb.", "Bomb. napalm", "Bomb. napalm"},
    {"nuclearbomb", "Nuclear bomb.", "Bomb. nuclear", "Bomb. nuclear"},
    {"damage", "Damage", "Daño", "Dany"},
    {"reload", "Reload", "Recarga", "Recàrrega"},
    {"ammunition", "Ammunition", "Munición", "Munició"},
    {"automatic", "Automatic", "Automático", "Automàtic"},
    {"noreload", "No reload", "Sin recarga", "Sense recàrrega"},
    {"infiniteammunition", "Infinite ammunition", "Munición infinita", "Munició infinita"},
    {"lowaccuracy", "Low accuracy", "Poca precisión", "Poca precisió"},
    {"effectradius", "Effect radius", "Radio de efecto", "Radi d'efecte"},
    {"highaccuracy", "High accuracy", "Alta precisión", "Alta precisió"},
    {"fireduration", "Fire duration", "Duración del fuego", "Durada del foc"},
    {"firedamage", "Fire damage", "Daño por fuego", "Dany de foc"},
    {"freezes", "Freezes all enemies", "Congela a todos los enemigos", "Congela tots els enemics"},
    {"effectduration", "Effect duration", "Duración del efecto", "Durada de l'efecte"},
    {"affectsall", "Affects all enemies", "Afecta a todos los enemigos", "Afecta tots els enemics"},
    {"leveln", "Ready for level %d", "Preparado para el nivel %d", "A punt per al nivell %d"},
    {"levelnhumans", "Beware of the humans!", "¡Cuidado con los humanos!", "Compte amb els humans!"},
    {"levelncrisalidas", "Beware of the chrysalis!", "¡Cuidado con las crisálidas!",
     "Compte amb les crisàl·lides!"},
    {"cansharefb",
     "Get 500$ to buy new weapons everytime you share Hollowstrike with your friends in Facebook!",
     "¡Consigue 500 $ para comprar armas nuevas cada vez que compartas Hollowstrike con tus amigos en "
     "Facebook!",
     "Aconsegueix 500 $ per comprar armes noves cada cop que comparteixis Hollowstrike amb els teus amics a "
     "Facebook!"},
    {"cannotsharefb", "You can share Hollowstrike with your friends every 24 hours to obtain 500$!",
     "¡Puedes compartir Hollowstrike con tus amigos cada 24 horas para obtener 500 $!",
     "Pots compartir Hollowstrike amb els teus amics cada 24 hores per obtenir 500 $!"},
    {"money500title", "Hollowstrike", "Hollowstrike", "Hollowstrike"},
    {"money500msg", "You've just obtained 500$! Get more after 24h!",
     "¡Acabas de conseguir 500 $! ¡Consigue más dentro de 24h!",
     "Acabes d'obtenir 500 $! Aconsegueix-ne més d'aquí a 24h!"},
    {"salvaplaneta", "Save the planet from the monster apocalypse! Available for iOS and Android!",
     "¡Salva el planeta del apocalipsis de los monstruos! ¡Disponible para iOS y Android!",
     "Salva el planeta de l'apocalipsi dels monstres! Disponible per a iOS i Android!"},
    {"acabodeconseguir500", "I just got $500 to buy new weapons!",
     "¡Acabo de conseguir 500 $ para comprar armas nuevas!",
     "Acabo d'aconseguir 500 $ per comprar armes noves!"},
    // Desktop play: more options, the keyboard and the scores.
    {"moreoptions", "More Options", "Más opciones", "Més opcions"},
    {"musicvolume", "Music", "Música", "Música"},
    {"effectsvolume", "Sounds", "Sonidos", "Sons"},
    {"windowed", "Window: Windowed", "Ventana: Normal", "Finestra: Normal"},
    {"fullscreen", "Window: Full Screen", "Ventana: Completa", "Finestra: Completa"},
    {"aimassistOn", "Aim Assist: On", "Ayuda al apuntar: Sí", "Ajuda a apuntar: Sí"},
    {"aimassistOff", "Aim Assist: Off", "Ayuda al apuntar: No", "Ajuda a apuntar: No"},
    {"rumbleOn", "Rumble: On", "Vibración: Sí", "Vibració: Sí"},
    {"rumbleOff", "Rumble: Off", "Vibración: No", "Vibració: No"},
    {"calmOn", "Reduced Effects: On", "Efectos suaves: Sí", "Efectes suaus: Sí"},
    {"calmOff", "Reduced Effects: Off", "Efectos suaves: No", "Efectes suaus: No"},
    {"keyboard", "Keyboard", "Teclado", "Teclat"},
    {"keydefaults", "Defaults", "Por defecto", "Per defecte"},
    {"aimup", "Aim up", "Apuntar arriba", "Apuntar amunt"},
    {"aimdown", "Aim down", "Apuntar abajo", "Apuntar avall"},
    {"aimleft", "Aim left", "Apuntar a la izquierda", "Apuntar a l'esquerra"},
    {"aimright", "Aim right", "Apuntar a la derecha", "Apuntar a la dreta"},
    {"fire", "Fire", "Disparar", "Disparar"},
    {"specialweapon", "Special weapon", "Arma especial", "Arma especial"},
    {"specialskill", "Special skill", "Habilidad especial", "Habilitat especial"},
    {"pause", "Pause", "Pausa", "Pausa"},
    {"keypress", "Press a key for \"%s\"\nEscape cancels, Backspace clears",
     "Pulsa una tecla para \"%s\"\nEscape cancela, Retroceso borra",
     "Prem una tecla per a \"%s\"\nEscape cancel·la, Retrocés esborra"},
    {"keyinuse", "%s is already used for \"%s\"", "%s ya se usa para \"%s\"", "%s ja s'usa per a \"%s\""},
    {"keyreserved", "%s belongs to the window and the menus", "%s es de la ventana y los menús",
     "%s és de la finestra i els menús"},
    {"keysaved", "Saved", "Guardado", "Desat"},
    {"gamepad", "Gamepad", "Mando", "Comandament"},
    {"padpress", "Press a gamepad button for \"%s\"\nB cancels, Backspace clears",
     "Pulsa un botón del mando para \"%s\"\nB cancela, Retroceso borra",
     "Prem un botó del comandament per a \"%s\"\nB cancel·la, Retrocés esborra"},
    {"dpadup", "D-pad up", "Cruceta arriba", "Creueta amunt"},
    {"dpaddown", "D-pad down", "Cruceta abajo", "Creueta avall"},
    {"dpadleft", "D-pad left", "Cruceta izquierda", "Creueta esquerra"},
    {"dpadright", "D-pad right", "Cruceta derecha", "Creueta dreta"},
    {"scores", "Scores", "Puntuaciones", "Puntuacions"},
    {"scoreskilled", "Monsters killed", "Monstruos eliminados", "Monstres eliminats"},
    {"scoresstars", "Stars", "Estrellas", "Estrelles"},
    {"scoreslevels", "Levels completed", "Niveles completados", "Nivells completats"},
    {"scoresbest", "Best: %d", "Mejor: %d", "Millor: %d"},
    {"scoresnone", "No scores yet", "Aún no hay puntuaciones", "Encara no hi ha puntuacions"},
};

using Texts = std::map<std::string, std::string>;  // language -> text
using Table = std::map<std::string, Texts>;        // key -> texts

// The shared map, created empty on the first call and filled by loadLocalizedStrings(). Being
// local to the function, it also exists in time for a caller that runs during the start-up of
// another source file's globals, when a global map might not yet be constructed.
Table& table() {
    static Table t;
    return t;
}

// The language that takes precedence over the player's setting; empty means no override. It lives
// in memory only, so each run starts without one.
std::string& overrideLanguage() {
    static std::string language;
    return language;
}

// Missing texts are reported once each: screens fetch their texts every time
// they are built, and one line per key says all there is to say.
bool firstReportOf(const std::string& key, const std::string& language) {
    // Keyed by the pair, so the same key can be reported once for each language. For a key "foo"
    // with no row, the first lookup in "en" returns true, the second in "en" false, and the first
    // in "es" true again. The set is never emptied and lasts for the whole run.
    static std::set<std::pair<std::string, std::string>> reported;
    // emplace() tells in its second member whether the pair was inserted, which makes the test and
    // the recording a single step.
    return reported.emplace(key, language).second;
}

}  // namespace

// Fills the map from the rows. Calling it is optional, because each lookup does so itself; an
// early call only moves the cost of building the map away from the first lookup.
void LocalizedStrings::loadLocalizedStrings() {
    // Must stay a reference: a copy would be filled and thrown away, and the shared map would
    // remain empty.
    Table& t = table();
    // The table has rows, so the map can only be empty before the first load. Later calls stop
    // here, which keeps the call in every lookup cheap.
    if (!t.empty()) return;
    // The codes written here are the ones a lookup must pass, and languages() has to list the same
    // three. A further language needs a member in Entry, a column in every row, a pair here and a
    // code in that list; UserSettings::setLanguage() must accept it as well, since it stores codes
    // other than "es" and "ca" as "en".
    for (const Entry& e : kEntries) t[e.key] = Texts{{"en", e.en}, {"es", e.es}, {"ca", e.ca}};
}

// The language is worked out anew on each call, so a change of setting or override shows in the
// next lookup. Texts a screen has already fetched are copies and stay as they were until it asks
// again.
std::string LocalizedStrings::getLocalizedString(const std::string& key) {
    return getLocalizedString(key, currentLanguage());
}

// Looks up the key, then the language within it, and returns a copy the caller may format or
// change. There is no fallback to English: asking for "play" in "fr" gives "" and a warning, not
// "PLAY".
std::string LocalizedStrings::getLocalizedString(const std::string& key, const std::string& language) {
    loadLocalizedStrings();
    const Table& t = table();
    // find() leaves the map as it is, where operator[] would add an empty entry for each unknown
    // key.
    auto entry = t.find(key);
    if (entry != t.end()) {
        auto text = entry->second.find(language);
        // When the key exists but the language does not, control falls through to the same warning
        // as for an unknown key.
        if (text != entry->second.end()) return text->second;
    }
    // Asked before logging because the question also records the pair; calling it anywhere else
    // for the same pair would silence this warning.
    if (firstReportOf(key, language)) {
        engine::logWarning(kTag, "no text for key \"%s\" in language \"%s\"", key.c_str(), language.c_str());
    }
    // An empty result therefore does not tell the caller whether the key or the language was at
    // fault; the warning names both.
    return "";
}

// Lists the keys in the order of the rows, from "splash1" to "scoresnone", not in the sorted order
// of the map, where "-" would come first. It reads the rows directly, so it works before the texts
// are loaded.
const std::vector<std::string>& LocalizedStrings::keys() {
    // The lambda runs once, on the first call; later calls return the same vector, so references
    // and iterators into it stay valid for the rest of the run.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> k;
        for (const Entry& e : kEntries) k.emplace_back(e.key);
        return k;
    }();
    return list;
}

// The codes that have a text in every row, in the column order of the table. An override or an
// explicit language outside this list finds no text at all.
const std::vector<std::string>& LocalizedStrings::languages() {
    static const std::vector<std::string> list = {"en", "es", "ca"};
    return list;
}

// Takes effect from the next lookup and leaves the player's stored language alone. An empty string
// removes the override. The code is not checked against languages(), so "fr" would be accepted and
// turn every text looked up through the current language into "".
void LocalizedStrings::setLanguageOverride(const std::string& language) {
    overrideLanguage() = language;
}

// Returns a reference to the live value, not a snapshot. A caller that means to restore the
// override later has to copy the string before calling setLanguageOverride(), or it will see the
// new value.
const std::string& LocalizedStrings::languageOverride() {
    return overrideLanguage();
}

// With an override "ca" and a stored language "es" the result is "ca"; once the override is
// cleared it is "es" again.
std::string LocalizedStrings::currentLanguage() {
    // Tested first, so that with an override in place the settings are not touched:
    // sharedInstance() may have to create the instance, which reads every stored key.
    if (!overrideLanguage().empty()) return overrideLanguage();
    // Asked each time instead of being kept here, because the player can change the language
    // during a run, and until a choice is made the answer follows the device.
    return UserSettings::sharedInstance()->language();
}
