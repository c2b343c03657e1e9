"""The campaign: every level of the four stages, as designed.

One entry per level, in play order. make_levels.py turns the table into the
level files in Resources/ (and checks the design rules listed there);
economy.py prints the money table of docs/level-design.md from the files.

Fields of an entry (see lv() below):
  title, intent   the level's name and what it is for (design page only)
  bg              background sheet
  band            (lowerPosition, upperPosition): feet of random creatures
  pause           (min, max) ms between two random creatures
  monsters        [(kind, count)]: counts in a normal level, weights in boss
                  and timed levels
  bosses          [(kind, positionY, delay ms)]: the schedule of a boss level
  timer           seconds of a survival level
  dark, blood, rune, poison, fixed   the level's rules
  health, damage, scale              creature multipliers
  items           [(frame, x, y[, scale[, depth]])]: lower-left corner in the
                  960 x 640 layout; a negative scale mirrors the item, whose x
                  is then its right edge; depth defaults to the catalogue's
  say             [(en, es, ca)]: the survivor's remarks before play
  music           only to override the track the rules choose
"""

from catalogue import (BOSS_ZOMBIE, CLOWN, CONTORTIONIST, DEFORMED, DEMON, HUMAN, NURSE, RISING_ZOMBIE,
                       SKELETON, WEREWOLF, ZOMBIE)

RZ, WZ, WW, BZ, SK, HU = RISING_ZOMBIE, ZOMBIE, WEREWOLF, BOSS_ZOMBIE, SKELETON, HUMAN
NU, DF, CT, CL, DM = NURSE, DEFORMED, CONTORTIONIST, CLOWN, DEMON


def lv(title, intent, bg, band, pause, monsters, prize, items, say=(), bosses=(), timer=None, dark=False,
       blood=False, rune=False, poison=False, fixed=False, health=1.0, damage=1.0, scale=1.0, music=None):
    return dict(title=title, intent=intent, bg=bg, band=band, pause=pause, monsters=list(monsters),
                prize=prize, items=list(items), say=list(say), bosses=list(bosses), timer=timer, dark=dark,
                blood=blood, rune=rune, poison=poison, fixed=fixed, health=health, damage=damage, scale=scale,
                music=music)


# ---------------------------------------------------------------------------
# Stage 1: the graveyard. Zombies (walking and rising), werewolves, skeletons.
# Teaches the controls, cover, the Armory, darkness, survival, blood, bosses.
# ---------------------------------------------------------------------------
GRAVEYARD = [
    lv("First night", "Teach aiming and firing: six slow zombies, long pauses, nothing in the way.",
       "background_01", (150, 300), (4000, 6000), [(WZ, 6)], 200,
       [("cross1.png", 120, 380), ("tombstone1.png", 430, 395), ("tombstone2.png", 780, 370)],
       say=[("They crawled out of the ground at sunset. I have to hold this cemetery gate until dawn.",
             "Salieron de la tierra al ponerse el sol. Tengo que defender la verja del cementerio hasta el "
             "amanecer.",
             "Van sortir de terra quan es va pondre el sol. He de defensar la reixa del cementiri fins que es "
             "faci de dia."),
            ("Slide your thumb on the pad to move the crosshair, then tap the shoot button. One rifle shot "
             "drops a zombie.",
             "Desliza el pulgar por el mando para mover la mira y pulsa el botón de disparo. Un tiro de rifle "
             "basta para tumbar a un zombi.",
             "Fes lliscar el polze pel comandament per moure el punt de mira i prem el botó de disparar. Un "
             "sol tret de fusell tomba un zombi."),
            ("Don't let any of them reach the right edge of the screen: each one that gets through hurts me.",
             "No dejes que ninguno llegue al borde derecho de la pantalla: cada uno que pasa me hace daño.",
             "No deixis que cap arribi a la vora dreta de la pantalla: cada un que passa em fa mal.")]),
    lv("Out of the graves", "Rising zombies appear mid-screen; the rifle's reload is explained.",
       "background_01", (130, 310), (3500, 5500), [(WZ, 5), (RZ, 5)], 300,
       [("tombstone1.png", 160, 390), ("tombstone3.png", 600, 400), ("cross1.png", 900, 360, -1)],
       say=[("Some of them claw their way out of the graves right in front of me. Shoot them while they are "
             "still climbing out.",
             "Algunos salen escarbando de las tumbas justo delante de mí. Dispárales mientras todavía están "
             "saliendo.",
             "Alguns surten de les tombes gratant la terra, just davant meu. Dispara'ls mentre encara estan "
             "sortint."),
            ("The rifle reloads after every shot. Watch the bar next to the shoot button and make each bullet "
             "count.",
             "El rifle se recarga después de cada disparo. Fíjate en la barra junto al botón de disparo y haz "
             "que cada bala cuente.",
             "El fusell es recarrega després de cada tret. Fixa't en la barra del costat del botó de disparar "
             "i fes que cada bala compti.")]),
    lv("Headstones", "Scenery inside the walking band: headstones stop bullets, creatures use them as cover.",
       "background_02", (110, 320), (3000, 5000), [(WZ, 8), (RZ, 6)], 400,
       [("tombstone1.png", 280, 150), ("tombstone3.png", 520, 230), ("angelStatue.png", 760, 360),
        ("cross1.png", 90, 380)],
       say=[("Bullets don't go through stone. When one of them walks behind a headstone, wait for it to come "
             "out or aim above the stone.",
             "Las balas no atraviesan la piedra. Cuando uno pase por detrás de una lápida, espera a que salga "
             "o apunta por encima.",
             "Les bales no travessen la pedra. Quan un passi per darrere d'una làpida, espera que surti o "
             "apunta per sobre.")]),
    lv("Howling", "First werewolves: three fast runners among slow zombies, to teach priorities.",
       "background_02", (110, 320), (3000, 4500), [(WZ, 8), (RZ, 4), (WW, 3)], 450,
       [("fence.png", 60, 20), ("tombstone2.png", 450, 200), ("deadTree.png", 720, 360)],
       say=[("Something is howling out there. Werewolves run far faster than the dead: take them down first.",
             "Algo está aullando ahí fuera. Los hombres lobo corren mucho más que los muertos: acaba primero "
             "con ellos.",
             "Alguna cosa udola allà fora. Els homes llop corren molt més que els morts: acaba primer amb "
             "ells.")]),
    lv("Pay day", "Points the player to the Armory and the grenade, the first planned purchase.",
       "background_03", (120, 330), (2800, 4200), [(WZ, 10), (RZ, 6), (WW, 5)], 500,
       [("deadTree.png", 40, 350), ("tombstone1.png", 380, 180), ("tombstone3.png", 620, 260),
        ("cross1.png", 860, 140)],
       say=[("Every creature I put down pays. Between nights I can spend the money in the Armory on better "
             "weapons.",
             "Cada criatura que abato me da dinero. Entre noche y noche puedo gastarlo en la Armería en armas "
             "mejores.",
             "Cada criatura que abato em dona diners. Entre nit i nit els puc gastar a l'Armeria en armes "
             "millors."),
            ("A grenade would clear a whole crowd at once. Once I own one, the second button throws it at the "
             "crosshair.",
             "Una granada limpiaría todo un grupo de golpe. Cuando tenga una, el segundo botón la lanza hacia "
             "la mira.",
             "Una granada escombraria tot un grup de cop. Quan en tingui una, el segon botó la llança cap al "
             "punt de mira.")]),
    lv("Bones", "First skeletons: they get up once, so each needs two kills.",
       "background_03", (110, 320), (2200, 3100), [(WZ, 8), (RZ, 4), (SK, 4)], 520,
       [("tombstone2.png", 200, 240), ("angelStatue.png", 500, 360), ("tombstone1.png", 700, 130),
        ("fence.png", 680, 20)],
       say=[("Skeletons! Knock one down and it gets back up a moment later. It only stays down the second "
             "time.",
             "¡Esqueletos! Si derribas uno, se levanta al cabo de un momento. Solo se queda en el suelo la "
             "segunda vez.",
             "Esquelets! Si en tombes un, s'aixeca al cap d'un moment. Només es queda a terra la segona "
             "vegada.")]),
    lv("Graveyard shift", "Everything met so far together, at a faster pace; a fence in front hides legs.",
       "background_04", (110, 330), (1800, 2700), [(WZ, 12), (RZ, 6), (WW, 4), (SK, 4)], 550,
       [("tombstone3.png", 150, 200), ("cross1.png", 420, 280), ("tombstone1.png", 640, 150),
        ("angelStatue.png", 820, 370), ("fence.png", 300, 15)]),
    lv("Moonless", "First dark level: only the torch around the crosshair and explosions light the scene.",
       "background_02", (120, 320), (1850, 2800), [(WZ, 10), (RZ, 6), (WW, 4)], 580,
       [("tombstone1.png", 250, 170), ("tombstone2.png", 560, 250), ("deadTree.png", 700, 360)],
       dark=True,
       say=[("The fog has swallowed the moon. I can only see where my torch points, so keep the crosshair "
             "moving.",
             "La niebla se ha tragado la luna. Solo veo donde apunta mi linterna, así que no dejes quieta la "
             "mira.",
             "La boira s'ha empassat la lluna. Només hi veig on apunta la llanterna, així que no deixis quiet "
             "el punt de mira."),
            ("Explosions light up the whole graveyard for a moment. That's when I can see how many are "
             "coming.",
             "Las explosiones iluminan todo el cementerio por un momento. Es entonces cuando veo cuántos "
             "vienen.",
             "Les explosions il·luminen tot el cementiri per un moment. És llavors quan veig quants en "
             "venen.")]),
    lv("The pack", "A werewolf pack: speed and target choice under pressure, before the first boss.",
       "background_03", (120, 330), (1350, 1900), [(WW, 10), (WZ, 8), (SK, 3)], 600,
       [("deadTree.png", 60, 360), ("tombstone2.png", 330, 140), ("tombstone3.png", 560, 220),
        ("cross1.png", 800, 380)]),
    lv("The big one", "First boss: one boss zombie (500 health, kills on arrival) while zombies keep coming.",
       "background_04", (110, 330), (3500, 5500), [(WZ, 6), (RZ, 3)], 900,
       [("tombstone1.png", 200, 140), ("angelStatue.png", 520, 370), ("tombstone3.png", 760, 250)],
       bosses=[(BZ, 190, 12000)],
       say=[("That one is huge. It soaks up dozens of bullets, and if it reaches me, it's over.",
             "Ese es enorme. Aguanta decenas de balas y, si llega hasta mí, se acabó.",
             "Aquell és enorme. Aguanta desenes de bales i, si arriba fins a mi, s'ha acabat."),
            ("I'll hit it whenever I can without forgetting the small ones. This ends when the giant falls "
             "and none of the rest are left.",
             "Le daré siempre que pueda, sin olvidarme de los pequeños. Esto acaba cuando caiga el gigante y "
             "no quede ninguno más.",
             "Li donaré sempre que pugui, sense oblidar-me dels petits. Això s'acaba quan caigui el gegant i "
             "no en quedi cap més.")]),
    lv("Until dawn", "First survival level: 60 seconds of a steady stream; kills are a bonus, not the goal.",
       "background_01", (120, 320), (750, 1250), [(WZ, 45), (RZ, 30), (WW, 15)], 650,
       [("cross1.png", 150, 180), ("tombstone1.png", 420, 270), ("tombstone3.png", 700, 160),
        ("deadTree.png", 760, 370)],
       timer=60,
       say=[("There's no counting them tonight. I only have to stay alive until the clock runs out.",
             "Esta noche es imposible contarlos. Solo tengo que seguir vivo hasta que se acabe el tiempo.",
             "Aquesta nit és impossible comptar-los. Només he d'aguantar viu fins que s'acabi el temps."),
            ("The counter shows the time left. Whatever is still walking when it reaches zero no longer "
             "matters.",
             "El contador muestra el tiempo que queda. Lo que siga caminando cuando llegue a cero ya no "
             "importa.",
             "El comptador mostra el temps que queda. El que encara camini quan arribi a zero ja no "
             "importa.")]),
    lv("Red rain", "First blood level: kills splash the screen and shaking wipes it.",
       "background_03", (110, 330), (850, 1250), [(WZ, 12), (RZ, 6), (WW, 5), (SK, 3)], 650,
       [("deadTree.png", 20, 370), ("tombstone2.png", 180, 220), ("tombstone1.png", 470, 130),
        ("angelStatue.png", 640, 300)],
       blood=True,
       say=[("Their blood is spraying all over my goggles. Shake the phone to wipe it off before I'm shooting "
             "blind.",
             "Su sangre me está salpicando las gafas. Agita el teléfono para limpiarla antes de que tenga que "
             "disparar a ciegas.",
             "La seva sang m'està esquitxant les ulleres. Sacseja el telèfon per treure-la abans que hagi de "
             "disparar a cegues.")]),
    lv("The hanged one", "The crucifix with its hanging body: a landmark that also blocks shots at the back.",
       "background_04", (110, 320), (950, 1400), [(WZ, 12), (RZ, 6), (SK, 6), (WW, 4)], 680,
       [("crucifix.png", 420, 340), ("tombstone1.png", 160, 160), ("tombstone3.png", 700, 220),
        ("fence.png", 620, 15)],
       say=[("Someone nailed a body to that crucifix, and it's still twitching. Leave it be: it's the walking "
             "ones I have to stop.",
             "Alguien ha clavado un cuerpo en ese crucifijo y todavía se retuerce. Déjalo: a los que tengo que "
             "parar es a los que caminan.",
             "Algú ha clavat un cos en aquell crucifix i encara es recargola. Deixa'l estar: els que he "
             "d'aturar són els que caminen.")]),
    lv("Black fog", "Darkness again, now with a werewolf pack: the torch has to find fast targets.",
       "background_02", (120, 330), (1600, 2350), [(WW, 8), (WZ, 10), (RZ, 6), (SK, 3)], 700,
       [("tombstone3.png", 230, 200), ("cross1.png", 480, 130), ("tombstone2.png", 690, 270),
        ("deadTree.png", 760, 380)],
       dark=True),
    lv("Restless bones", "Survival with skeletons that never stay down: knock them back to buy time.",
       "background_04", (110, 320), (1100, 1800), [(WZ, 36), (RZ, 18), (WW, 10), (SK, 8)], 800,
       [("angelStatue.png", 100, 350), ("tombstone1.png", 380, 190), ("tombstone2.png", 620, 140),
        ("cross1.png", 840, 260)],
       timer=75,
       say=[("Tonight the skeletons won't stay dead. Every one I knock down gets up again, however many times "
             "it takes.",
             "Esta noche los esqueletos no se quedan muertos. Cada uno que derribo se vuelve a levantar, las "
             "veces que haga falta.",
             "Aquesta nit els esquelets no es queden morts. Cada un que tombo es torna a aixecar, tantes "
             "vegades com calgui."),
            ("Knocking them down still buys me time. I just have to hold out until the counter reaches zero.",
             "Derribarlos me sigue dando tiempo. Solo tengo que aguantar hasta que el contador llegue a cero.",
             "Tombar-los encara em fa guanyar temps. Només he d'aguantar fins que el comptador arribi a "
             "zero.")]),
    lv("Mass grave", "A long fight among rows of graves: the biggest count of the stage so far.",
       "background_03", (110, 330), (450, 650), [(WZ, 24), (RZ, 14), (WW, 10), (SK, 8)], 750,
       [("tombstone1.png", 130, 250), ("tombstone3.png", 360, 150), ("tombstone2.png", 590, 230),
        ("tombstone1.png", 870, 170, -1), ("cross1.png", 480, 380)]),
    lv("Night of blood", "Darkness and blood together: torch in one hand, shaking in the other.",
       "background_01", (120, 320), (700, 1100), [(WZ, 14), (RZ, 8), (WW, 10), (SK, 6)], 800,
       [("deadTree.png", 30, 360), ("tombstone2.png", 350, 210), ("fence.png", 520, 20),
        ("tombstone3.png", 720, 140)],
       dark=True, blood=True,
       say=[("No moon and blood everywhere. Torch in one hand, and shake the phone whenever the goggles get "
             "splattered.",
             "Sin luna y con sangre por todas partes. Linterna en mano, y agita el teléfono cada vez que se me "
             "manchen las gafas.",
             "Sense lluna i amb sang per tot arreu. Llanterna a la mà, i sacseja el telèfon cada cop que se "
             "m'embrutin les ulleres.")]),
    lv("Wolf moon", "The fastest level of the stage: a big werewolf pack under the red moon, with blood.",
       "background_03", (120, 330), (450, 700), [(WW, 16), (WZ, 8), (SK, 4)], 850,
       [("cross1.png", 200, 160), ("tombstone3.png", 430, 260), ("angelStatue.png", 700, 140),
        ("deadTree.png", 760, 390)],
       blood=True),
    lv("Last gate", "The stage's hardest normal level: every graveyard creature, in the dark, by the crucifix.",
       "background_01", (110, 330), (1300, 1900), [(WZ, 18), (RZ, 10), (WW, 8), (SK, 6)], 900,
       [("crucifix.png", 100, 330), ("tombstone1.png", 400, 160), ("tombstone2.png", 600, 240),
        ("fence.png", 640, 18)],
       dark=True),
    lv("The gravekeepers", "Stage finale: three boss zombies with skeleton and werewolf escorts, on a schedule.",
       "background_04", (110, 330), (2500, 4000), [(WZ, 10), (RZ, 6), (WW, 4), (SK, 3)], 1500,
       [("tombstone3.png", 200, 210), ("angelStatue.png", 480, 370), ("tombstone1.png", 720, 150),
        ("cross1.png", 870, 290)],
       bosses=[(BZ, 306, 8000), (SK, 260, 20000), (SK, 135, 21000), (BZ, 310, 45000), (WW, 192, 46000),
               (WW, 132, 47000), (BZ, 308, 75000)],
       say=[("The ground is shaking. The biggest of them are coming for the gate, and they're bringing the "
             "rest with them.",
             "El suelo tiembla. Los más grandes vienen a por la verja y traen a todos los demás con ellos.",
             "El terra tremola. Els més grossos venen cap a la reixa i porten tots els altres amb ells."),
            ("Grenades for the crowds, every bullet for the giants. If I hold tonight, I can leave the "
             "graveyard behind.",
             "Granadas para los grupos y todas las balas para los gigantes. Si aguanto esta noche, podré dejar "
             "atrás el cementerio.",
             "Granades per als grups i totes les bales per als gegants. Si aguanto aquesta nit, podré deixar "
             "enrere el cementiri.")]),
]

# ---------------------------------------------------------------------------
# Stage 2: the city and the hospital. Nurses, the deformed, humans to spare;
# poison, the precise hit area of levels 8 and 18, the chrysalis.
# ---------------------------------------------------------------------------
CITY = [
    lv("Downtown", "New setting, known creatures: wrecked cars are the new cover.",
       "background_05", (110, 330), (750, 1200), [(WZ, 14), (RZ, 4), (WW, 6), (SK, 4)], 700,
       [("streetLamp.png", 80, 360), ("wreckedCar1.png", 300, 180), ("barrel.png", 640, 260),
        ("rubble.png", 740, 120)],
       say=[("I made it out of the graveyard, but the city is no better. Half the street is on fire.",
             "He salido del cementerio, pero la ciudad no está mejor. Media calle está en llamas.",
             "He sortit del cementiri, però la ciutat no està millor. Mig carrer està en flames."),
            ("Wrecked cars make good cover for them, not for me. Bullets stop at the metal.",
             "Los coches destrozados les sirven de escudo a ellos, no a mí. Las balas se quedan en la chapa.",
             "Els cotxes destrossats els fan d'escut a ells, no a mi. Les bales es queden a la planxa.")]),
    lv("Night nurses", "First nurses: quick and twice as tough as a zombie.",
       "background_07", (110, 320), (800, 1250), [(NU, 6), (WZ, 12), (WW, 3)], 750,
       [("streetLamp.png", 60, 350), ("wheelchair.png", 420, 170), ("barricade.png", 650, 240),
        ("barrel.png", 860, 140)],
       say=[("Nurses from the hospital, still in uniform. They move quickly and take two rifle shots each.",
             "Enfermeras del hospital, todavía de uniforme. Se mueven deprisa y cada una aguanta dos tiros de "
             "rifle.",
             "Infermeres de l'hospital, encara amb l'uniforme. Es mouen de pressa i cadascuna aguanta dos "
             "trets de fusell.")]),
    lv("Ambulance lights", "Nurses in numbers; a wreck in the foreground hides the front row's legs.",
       "background_07", (110, 330), (750, 1150), [(NU, 12), (WZ, 12), (RZ, 4), (SK, 4)], 800,
       [("wreckedCar1.png", 40, 20), ("barrel.png", 380, 200), ("wheelchair.png", 560, 280),
        ("streetLamp.png", 820, 360)]),
    lv("Survivors", "First humans: people cross the field and must be spared; the shotgun becomes risky.",
       "background_05", (110, 330), (650, 1000), [(WZ, 16), (WW, 9), (NU, 10), (HU, 3)], 850,
       [("rubble.png", 150, 230), ("barricade.png", 420, 140), ("streetLamp.png", 700, 350),
        ("barrel.png", 780, 190)],
       say=[("There are still people alive out here, running for the bridge. If I shoot a single one of them, "
             "it's all over.",
             "Aún queda gente viva por aquí, corriendo hacia el puente. Si disparo a uno solo de ellos, se "
             "acabó todo.",
             "Encara queda gent viva per aquí, corrent cap al pont. Si disparo a un sol d'ells, s'ha acabat "
             "tot."),
            ("Let the humans walk past; they don't hurt me. Shotgun pellets spread wide, so keep them well "
             "away from people.",
             "Deja pasar a los humanos; a mí no me hacen daño. Los perdigones de la escopeta se abren mucho: "
             "mantenlos lejos de la gente.",
             "Deixa passar els humans; a mi no em fan mal. Els perdigons de l'escopeta s'escampen molt: "
             "mantén-los lluny de la gent."),
            ("Explosions, air strikes and flames kill people too. Throw nothing near a human, and no air "
             "strike while one is in sight.",
             "Las explosiones, los ataques aéreos y las llamas también matan a la gente. No lances nada cerca "
             "de un humano, ni pidas un ataque aéreo mientras haya uno a la vista.",
             "Les explosions, els atacs aeris i les flames també maten la gent. No llancis res a prop d'un "
             "humà, ni demanis un atac aeri mentre n'hi hagi un a la vista.")]),
    lv("Split", "First deformed: each one splits in two when killed, and each half is as tough as the whole.",
       "background_06", (110, 320), (1200, 1900), [(DF, 5), (WZ, 14), (NU, 4)], 900,
       [("rubble.png", 100, 180), ("barrel.png", 350, 260), ("wreckedCar2.png", 520, 360),
        ("barricade.png", 700, 130)],
       say=[("What is that thing? When it dies it splits into two smaller ones, and each half takes as many "
             "bullets as the whole.",
             "¿Qué es esa cosa? Cuando muere se parte en dos más pequeñas, y cada mitad aguanta tantas balas "
             "como la original.",
             "Què és aquesta cosa? Quan mor es parteix en dues de més petites, i cada meitat aguanta tantes "
             "bales com l'original.")]),
    lv("Flooded avenue", "Everything so far on one avenue, a big count to pay for the air strike.",
       "background_06", (110, 330), (1950, 3050), [(DF, 4), (WZ, 14), (RZ, 6), (WW, 6), (SK, 4)], 950,
       [("streetLamp.png", 40, 340), ("wreckedCar1.png", 260, 230), ("rubble.png", 600, 140),
        ("barrel.png", 820, 30)]),
    lv("The ward", "First poison: the control pad is mirrored for the whole level.",
       "background_08", (110, 320), (1500, 2300), [(NU, 10), (WZ, 10), (DF, 2)], 1000,
       [("hospitalBed.png", 100, 260), ("wheelchair.png", 450, 150), ("hospitalBed.png", 880, 330, -1)],
       poison=True,
       say=[("The air in this ward is poisoned. My head is spinning, and the pad now moves the crosshair the "
             "opposite way.",
             "El aire de esta sala está envenenado. Me da vueltas la cabeza y ahora el mando mueve la mira al "
             "revés.",
             "L'aire d'aquesta sala està enverinat. Em roda el cap i ara el comandament mou el punt de mira "
             "al revés."),
            ("Push left to aim right and up to aim down. Breathe slowly and get used to it.",
             "Empuja a la izquierda para apuntar a la derecha y arriba para apuntar abajo. Respira despacio y "
             "acostúmbrate.",
             "Empeny cap a l'esquerra per apuntar a la dreta i amunt per apuntar avall. Respira a poc a poc i "
             "acostuma-t'hi.")]),
    lv("Rush hour", "Survival in the street: 75 seconds of runners and nurses.",
       "background_05", (110, 330), (700, 1200), [(WZ, 55), (RZ, 15), (WW, 20), (NU, 20)], 1000,
       [("barricade.png", 120, 250), ("wreckedCar2.png", 420, 130), ("streetLamp.png", 760, 350),
        ("barrel.png", 840, 220)],
       timer=75),
    lv("Evacuation", "Humans with the precise hit area: shots hit only right under the crosshair.",
       "background_06", (110, 330), (750, 1150), [(WZ, 16), (NU, 6), (WW, 4), (HU, 8)], 1100,
       [("barricade.png", 80, 140), ("rubble.png", 420, 260), ("barrel.png", 650, 170),
        ("streetLamp.png", 860, 340)],
       say=[("The evacuation is passing right through the fight. Here my shots only hit exactly where the "
             "crosshair points.",
             "La evacuación pasa justo por en medio del tiroteo. Aquí mis disparos solo dan exactamente donde "
             "apunta la mira.",
             "L'evacuació passa just pel mig del tiroteig. Aquí els meus trets només toquen exactament on "
             "apunta el punt de mira."),
            ("Aim at the middle of each creature and never fire while a person is under the crosshair.",
             "Apunta al centro de cada criatura y no dispares nunca si hay una persona bajo la mira.",
             "Apunta al centre de cada criatura i no disparis mai si hi ha una persona sota el punt de "
             "mira.")]),
    lv("Pile-up", "Mid-stage boss: two boss zombies with deformed between them.",
       "background_06", (110, 330), (3000, 4500), [(WZ, 10), (NU, 5), (WW, 4)], 1600,
       [("wreckedCar1.png", 60, 360), ("rubble.png", 380, 200), ("wreckedCar2.png", 700, 380)],
       bosses=[(BZ, 231, 10000), (DF, 160, 22000), (DF, 280, 34000), (BZ, 140, 55000)],
       say=[("A giant is shoving its way through the wrecks, with the deformed right behind it. The giant must "
             "not reach me.",
             "Un gigante se abre paso entre los coches destrozados, con los deformes justo detrás. El gigante "
             "no puede llegar hasta mí.",
             "Un gegant s'obre pas entre els cotxes destrossats, amb els deformes just darrere. El gegant no "
             "pot arribar fins a mi.")]),
    lv("Blackout", "A dark hospital ward full of nurses.",
       "background_08", (110, 320), (2050, 3050), [(NU, 12), (WZ, 10), (DF, 3), (SK, 4)], 1100,
       [("wheelchair.png", 150, 230), ("hospitalBed.png", 400, 130), ("hospitalBed.png", 820, 30, -1)],
       dark=True),
    lv("Blood on the glass", "Blood in the car park, with deformed to split.",
       "background_07", (110, 330), (1450, 2150), [(WZ, 16), (NU, 8), (WW, 6), (DF, 3)], 1150,
       [("wreckedCar2.png", 80, 250), ("barrel.png", 440, 150), ("streetLamp.png", 620, 360),
        ("barricade.png", 720, 200)],
       blood=True),
    lv("Crossfire", "Humans again, with the ordinary hit area, among every city creature.",
       "background_05", (110, 330), (1150, 1750), [(WZ, 14), (WW, 8), (NU, 10), (DF, 2), (HU, 6)], 1200,
       [("rubble.png", 100, 140), ("streetLamp.png", 330, 340), ("wreckedCar1.png", 520, 230),
        ("barrel.png", 860, 130)]),
    lv("Quarantine", "Poison and darkness at once.",
       "background_08", (110, 320), (2050, 3050), [(NU, 12), (DF, 4), (WZ, 10)], 1250,
       [("hospitalBed.png", 60, 180), ("wheelchair.png", 480, 280), ("hospitalBed.png", 720, 340)],
       dark=True, poison=True,
       say=[("Dark and poisoned at once. Slow down, find them with the torch, and remember that the pad is "
             "reversed.",
             "A oscuras y envenenado a la vez. Con calma: búscalos con la linterna y recuerda que el mando va "
             "al revés.",
             "A les fosques i enverinat alhora. Amb calma: busca'ls amb la llanterna i recorda que el "
             "comandament va al revés.")]),
    lv("Cocoons", "First chrysalises: two living cocoons stand in the field; anything behind them is out of "
       "reach.",
       "background_08", (110, 320), (1550, 2300), [(NU, 10), (WZ, 12), (DF, 3), (SK, 4)], 1300,
       [("hospitalBed.png", 80, 130), ("crisalida.png", 300, 200), ("crisalida.png", 620, 290),
        ("wheelchair.png", 820, 180)],
       say=[("Some of the patients are wrapped in cocoons, and they are still alive inside. Whatever happens, "
             "don't shoot a cocoon.",
             "Algunos pacientes están envueltos en crisálidas, y siguen vivos dentro. Pase lo que pase, no "
             "dispares a una crisálida.",
             "Alguns pacients estan embolicats en crisàl·lides, i encara són vius a dins. Passi el que passi, no "
             "disparis a cap crisàl·lide."),
            ("A creature behind a cocoon is out of reach: the bullet would hit the cocoon first. Wait until it "
             "walks clear.",
             "Una criatura que pasa por detrás de una crisálida está fuera de mi alcance: la bala daría antes "
             "a la crisálida. Espera a que se aparte.",
             "Una criatura que passa per darrere d'una crisàl·lide està fora del meu abast: la bala tocaria "
             "abans la crisàl·lide. Espera que s'aparti.")]),
    lv("Long night in the ER", "A 90-second survival at the hospital doors.",
       "background_07", (110, 330), (1300, 2100), [(WZ, 30), (NU, 25), (WW, 15), (DF, 5), (SK, 5)], 1300,
       [("wreckedCar1.png", 50, 150), ("streetLamp.png", 420, 350), ("wheelchair.png", 560, 250),
        ("barrel.png", 860, 170)],
       timer=90),
    lv("Highway", "The biggest crowd of the city, with humans mixed in.",
       "background_06", (110, 330), (1400, 2150),
       [(WZ, 18), (RZ, 8), (WW, 8), (NU, 8), (DF, 4), (SK, 4), (HU, 6)], 1350,
       [("barricade.png", 40, 30), ("wreckedCar2.png", 330, 150), ("rubble.png", 650, 240),
        ("streetLamp.png", 880, 360)]),
    lv("Red ward", "Poison and blood in the ward.",
       "background_08", (110, 320), (1600, 2400), [(NU, 14), (DF, 5), (WZ, 10), (SK, 4)], 1400,
       [("hospitalBed.png", 120, 250), ("wheelchair.png", 400, 140), ("hospitalBed.png", 860, 40, -1)],
       blood=True, poison=True,
       say=[("Poison in the air and blood on my goggles. Shake the phone to clean them, and remember that the "
             "pad is still reversed.",
             "Veneno en el aire y sangre en las gafas. Agita el teléfono para limpiarlas, y recuerda que el "
             "mando sigue al revés.",
             "Verí a l'aire i sang a les ulleres. Sacseja el telèfon per netejar-les, i recorda que el "
             "comandament continua al revés.")]),
    lv("Last bus", "Humans with the precise hit area, in a crowd: the stage's hardest aiming test.",
       "background_05", (110, 330), (1250, 1900), [(WZ, 18), (NU, 8), (WW, 6), (DF, 4), (HU, 12)], 1500,
       [("streetLamp.png", 60, 350), ("barricade.png", 300, 200), ("barrel.png", 560, 130),
        ("wreckedCar1.png", 640, 40)],
       say=[("The last bus is leaving and the street is full of people again. Precise shots only: the middle "
             "of each creature, never a person.",
             "Sale el último autobús y la calle vuelve a estar llena de gente. Solo disparos precisos: al "
             "centro de cada criatura, nunca a una persona.",
             "Surt l'últim autobús i el carrer torna a estar ple de gent. Només trets precisos: al centre de "
             "cada criatura, mai a una persona.")]),
    lv("Code black", "Stage finale: three boss zombies, deformed and nurse squads on a long schedule.",
       "background_07", (110, 330), (1850, 2950), [(NU, 8), (WZ, 10), (DF, 2)], 2500,
       [("wreckedCar1.png", 40, 360), ("barrel.png", 300, 220), ("streetLamp.png", 480, 360),
        ("barricade.png", 620, 160)],
       bosses=[(BZ, 241, 8000), (NU, 140, 15000), (NU, 280, 15500), (DF, 241, 30000), (BZ, 241, 45000),
               (DF, 181, 60000), (NU, 300, 61000), (NU, 120, 61500), (BZ, 260, 80000), (DF, 200, 95000)],
       say=[("The whole hospital is emptying into the car park: giants, nurses, the deformed, all at once.",
             "Todo el hospital se está vaciando en el aparcamiento: gigantes, enfermeras, deformes, todos a la "
             "vez.",
             "Tot l'hospital s'està buidant a l'aparcament: gegants, infermeres, deformes, tots alhora."),
            ("Past this car park the road leads out of the city. One more fight.",
             "Pasado este aparcamiento, la carretera sale de la ciudad. Una pelea más.",
             "Passat aquest aparcament, la carretera surt de la ciutat. Una lluita més.")]),
]

# ---------------------------------------------------------------------------
# Stage 3: the carnival. Contortionists, clowns; conga lines at a fixed pace,
# the wandering rune, the precise hit area of levels 12 and 18.
# ---------------------------------------------------------------------------
CARNIVAL = [
    lv("Midway", "First contortionists: they fold, leap and stop; shoot them when they stand still.",
       "background_09", (110, 330), (350, 550), [(CT, 6), (WZ, 16), (WW, 6), (NU, 6)], 1500,
       [("booth.png", 40, 350), ("crate.png", 380, 200), ("balloons.png", 600, 370),
        ("hayBale.png", 760, 30)],
       say=[("An abandoned carnival. The music still plays somewhere, and something is moving between the "
             "booths.",
             "Una feria abandonada. La música aún suena en algún sitio y algo se mueve entre las casetas.",
             "Una fira abandonada. La música encara sona en algun lloc i alguna cosa es mou entre les "
             "barraques."),
            ("Contortionists fold themselves up, then leap forward in one bound. Shoot them while they stand "
             "still.",
             "Los contorsionistas se doblan sobre sí mismos y luego saltan hacia delante de un brinco. "
             "Dispárales cuando se queden quietos.",
             "Els contorsionistes es dobleguen sobre si mateixos i després salten endavant d'un bot. "
             "Dispara'ls quan s'estiguin quiets.")]),
    lv("Sideshow", "Contortionists among deformed and skeletons.",
       "background_09", (110, 330), (1400, 2250), [(CT, 6), (WZ, 12), (DF, 3), (SK, 4)], 1600,
       [("ticketBooth.png", 90, 340), ("clownCutout.png", 360, 170), ("crate.png", 600, 260),
        ("carouselHorse.png", 800, 360)]),
    lv("Conga!", "First conga: zombies in one line at one fixed pace, one every 1.4 s, to the conga track.",
       "background_10", (190, 190), (850, 850), [(WZ, 24)], 1500,
       [("booth.png", 60, 360), ("hayBale.png", 420, 40), ("balloons.png", 760, 320)],
       fixed=True,
       say=[("The band started playing by itself, and they're dancing in a line, all at the same pace.",
             "La orquesta ha empezado a tocar sola, y ellos bailan en fila, todos al mismo paso.",
             "L'orquestra ha començat a tocar tota sola, i ells ballen en fila, tots al mateix pas."),
            ("A conga of the dead. Keep the crosshair on the line, follow the beat and pick them off one by "
             "one.",
             "Una conga de muertos. Mantén la mira en la fila, sigue el ritmo y ve abatiéndolos uno a uno.",
             "Una conga de morts. Mantén el punt de mira a la fila, segueix el ritme i ves-los abatent un a "
             "un.")]),
    lv("Fortune teller", "First rune: creatures standing on it cannot be hurt; it hops every few seconds.",
       "background_11", (100, 330), (600, 950), [(CT, 6), (WZ, 12), (NU, 6), (SK, 3)], 1700,
       [("ticketBooth.png", 60, 350), ("crate.png", 330, 150), ("clownCutout.png", 560, 250),
        ("crate.png", 880, 280, -1)],
       rune=True,
       say=[("A glowing rune drifts over the ground. While a creature stands on it, nothing I fire can hurt "
             "it.",
             "Una runa luminosa se desliza por el suelo. Mientras una criatura esté encima, nada de lo que "
             "dispare le hará daño.",
             "Una runa lluminosa es desplaça pel terra. Mentre una criatura hi sigui a sobre, res del que "
             "dispari no li farà mal."),
            ("It hops somewhere else every few seconds. Wait for them to step off it, or for the rune to move "
             "on.",
             "Cada pocos segundos salta a otro sitio. Espera a que se aparten de ella o a que la runa se vaya.",
             "Cada pocs segons salta a un altre lloc. Espera que se n'apartin o que la runa se'n vagi.")]),
    lv("Send in the clown", "First clown: 750 health, very slow, kills on arrival; fight it between the others.",
       "background_10", (110, 320), (1250, 1900), [(CL, 1), (WZ, 14), (CT, 4), (NU, 4)], 1800,
       [("crate.png", 200, 130), ("hayBale.png", 520, 270), ("booth.png", 700, 360)],
       say=[("A clown. It shrugs off bullets like rain and walks painfully slowly. If it ever reaches me, I'm "
             "dead.",
             "Un payaso. Se sacude las balas como si fueran lluvia y camina despacísimo. Si llega hasta mí, "
             "estoy muerto.",
             "Un pallasso. Es treu les bales de sobre com si fossin pluja i camina lentíssim. Si arriba fins a "
             "mi, estic mort."),
            ("Put a few shots into it between the others. It has all the time in the world; I don't.",
             "Métele unos cuantos tiros entre los demás. Él tiene todo el tiempo del mundo; yo no.",
             "Fica-li uns quants trets entre els altres. Ell té tot el temps del món; jo no.")]),
    lv("Double line", "Conga in two lanes: a row of hay bales leaves room to start only in front or behind it.",
       "background_09", (140, 260), (600, 600), [(WZ, 36)], 1900,
       [("hayBale.png", 120, 170, 1, 79), ("hayBale.png", 300, 170, 1, 79), ("hayBale.png", 480, 170, 1, 79),
        ("hayBale.png", 660, 170, 1, 79), ("booth.png", 40, 380)],
       fixed=True,
       say=[("Two lines this time, one on each side of the hay. Same beat, twice the dancers.",
             "Esta vez son dos filas, una a cada lado de la paja. El mismo ritmo, el doble de bailarines.",
             "Aquesta vegada són dues files, una a cada banda de la palla. El mateix ritme, el doble de "
             "ballarins.")]),
    lv("Cocoon show", "Three chrysalises on display among contortionists.",
       "background_11", (110, 330), (1850, 2900), [(CT, 8), (WZ, 12), (NU, 5), (DF, 2)], 1900,
       [("clownCutout.png", 40, 350), ("crisalida.png", 220, 160), ("crisalida.png", 480, 270),
        ("crisalida.png", 760, 200), ("ticketBooth.png", 850, 360)],
       say=[("The freak show kept its own cocoons on display. There are people inside every one of them: no "
             "stray bullets.",
             "La barraca de los monstruos exhibía sus propias crisálidas. Hay gente dentro de cada una: nada "
             "de balas perdidas.",
             "La barraca dels monstres exhibia les seves pròpies crisàl·lides. Hi ha gent dins de cadascuna: res de "
             "bales perdudes.")]),
    lv("Carousel", "Survival by the wrecked rollercoaster: 90 seconds with contortionists in the mix.",
       "background_12", (110, 330), (900, 1450), [(CT, 30), (WZ, 50), (WW, 20), (NU, 20)], 1900,
       [("carouselHorse.png", 80, 360), ("crate.png", 380, 140), ("hayBale.png", 600, 240),
        ("balloons.png", 860, 380)],
       timer=90),
    lv("Lights out", "The big top in the dark: contortionists leap out of the shadows.",
       "background_10", (110, 330), (2000, 3200), [(CT, 10), (WZ, 12), (NU, 6), (DF, 3)], 2000,
       [("booth.png", 40, 360), ("hayBale.png", 360, 200), ("crate.png", 620, 30),
        ("carouselHorse.png", 800, 280)],
       dark=True),
    lv("Ringmaster", "Mid-stage boss: two clowns, a contortionist squad clearing their way.",
       "background_10", (110, 330), (2800, 4200), [(WZ, 8), (CT, 4), (NU, 4)], 3000,
       [("crate.png", 160, 230), ("hayBale.png", 460, 130), ("booth.png", 720, 370)],
       bosses=[(CL, 194, 8000), (CT, 156, 15000), (CT, 290, 16500), (CT, 180, 18000), (CT, 256, 19500),
               (CL, 260, 40000)],
       say=[("Two clowns tonight, and the contortionists are clearing the way for them. Neither clown may "
             "reach me.",
             "Esta noche hay dos payasos, y los contorsionistas les abren paso. Ninguno de los dos payasos "
             "puede llegar hasta mí.",
             "Aquesta nit hi ha dos pallassos, i els contorsionistes els obren pas. Cap dels dos pallassos no "
             "pot arribar fins a mi.")]),
    lv("Confetti", "Blood on the midway, with deformed splitting in the crowd.",
       "background_09", (110, 330), (1150, 1850), [(WZ, 16), (CT, 8), (NU, 8), (DF, 3)], 2100,
       [("balloons.png", 100, 280), ("booth.png", 340, 370), ("crate.png", 620, 190),
        ("hayBale.png", 820, 120)],
       blood=True),
    lv("Mirror rune", "The rune among two chrysalises: protected creatures and cocoons share the field.",
       "background_11", (100, 330), (1800, 2800), [(CT, 8), (NU, 8), (WZ, 10), (DF, 3)], 2200,
       [("clownCutout.png", 60, 340), ("crisalida.png", 300, 230), ("crisalida.png", 650, 150),
        ("ticketBooth.png", 820, 350)],
       rune=True,
       say=[("The rune is back, and there are cocoons among the mirrors. Take your time: a wasted shot is "
             "better than a dead cocoon.",
             "La runa ha vuelto, y hay crisálidas entre los espejos. Con calma: mejor un disparo perdido que "
             "una crisálida muerta.",
             "La runa ha tornat, i hi ha crisàl·lides entre els miralls. Amb calma: més val un tret perdut que "
             "una crisàl·lide morta.")]),
    lv("Last show", "Humans with the precise hit area, and a clown among them.",
       "background_09", (110, 330), (1300, 2000), [(HU, 12), (CT, 8), (WZ, 14), (NU, 6), (CL, 1)], 2300,
       [("crate.png", 330, 170), ("hayBale.png", 600, 260), ("ticketBooth.png", 40, 380)],
       say=[("Carnival workers are still hiding among the booths, and now they're making a run for it.",
             "Todavía hay feriantes escondidos entre las casetas, y ahora intentan huir.",
             "Encara hi ha firaires amagats entre les barraques, i ara intenten fugir."),
            ("Precise shots again: my bullets only hit right under the crosshair. The middle of each creature, "
             "never a person.",
             "Otra vez disparos precisos: mis balas solo dan justo bajo la mira. Al centro de cada criatura, "
             "nunca a una persona.",
             "Un altre cop trets precisos: les meves bales només toquen just sota el punt de mira. Al centre "
             "de cada criatura, mai a una persona.")]),
    lv("Dark conga", "Conga in the dark: the line is found by the beat and the torch.",
       "background_12", (180, 180), (1000, 1000), [(WZ, 30)], 2200,
       [("carouselHorse.png", 100, 330), ("crate.png", 500, 40), ("balloons.png", 780, 300)],
       fixed=True, dark=True,
       say=[("They're dancing in the dark now. Listen to the beat and keep the torch on the line.",
             "Ahora bailan a oscuras. Escucha el ritmo y mantén la linterna sobre la fila.",
             "Ara ballen a les fosques. Escolta el ritme i mantén la llanterna sobre la fila.")]),
    lv("Funhouse", "Poison in the hall of mirrors, with a clown.",
       "background_11", (110, 330), (1700, 2700), [(CT, 10), (NU, 8), (WZ, 10), (DF, 4), (CL, 1)], 2400,
       [("crate.png", 150, 130), ("clownCutout.png", 480, 260), ("ticketBooth.png", 800, 370)],
       poison=True,
       say=[("Something sweet and rotten hangs in the air of this funhouse. Poison again: the pad is reversed "
             "until I get out of here.",
             "Algo dulce y podrido flota en el aire de esta barraca. Otra vez veneno: el mando va al revés "
             "hasta que salga de aquí.",
             "Alguna cosa dolça i podrida sura en l'aire d'aquesta barraca. Un altre cop verí: el comandament "
             "va al revés fins que surti d'aquí.")]),
    lv("Endless ride", "The longest survival so far: 100 seconds of every carnival creature but the clown.",
       "background_12", (110, 330), (1300, 2100),
       [(WZ, 30), (CT, 20), (NU, 15), (WW, 10), (SK, 5), (DF, 5)], 2500,
       [("carouselHorse.png", 60, 180), ("hayBale.png", 360, 280), ("crate.png", 640, 150),
        ("balloons.png", 860, 360)],
       timer=100),
    lv("Clown alley", "Three clowns in one normal level.",
       "background_10", (110, 320), (2000, 3200), [(CL, 3), (CT, 8), (WZ, 12), (NU, 6)], 2600,
       [("hayBale.png", 140, 300), ("crate.png", 520, 140), ("booth.png", 720, 360)]),
    lv("Conga of the damned", "The fastest conga: two lanes split by crates, one zombie every 0.9 s, blood.",
       "background_09", (130, 270), (500, 500), [(WZ, 36)], 2600,
       [("crate.png", 100, 170, 1, 85), ("crate.png", 280, 170, 1, 85), ("crate.png", 460, 170, 1, 85),
        ("crate.png", 640, 170, 1, 85), ("balloons.png", 860, 380)],
       fixed=True, blood=True),
    lv("Closing time", "Humans with the precise hit area, two clowns, the biggest carnival crowd.",
       "background_12", (110, 330), (1250, 2000),
       [(HU, 14), (CT, 10), (WZ, 12), (NU, 6), (DF, 3), (CL, 2)], 2800,
       [("crate.png", 120, 140), ("carouselHorse.png", 460, 270), ("balloons.png", 800, 380)],
       say=[("Closing time: the last of the crowd is running for the exit. Precise shots, and never at a "
             "person.",
             "Hora de cerrar: lo que queda del público corre hacia la salida. Disparos precisos, y nunca a una "
             "persona.",
             "Hora de tancar: el que queda del públic corre cap a la sortida. Trets precisos, i mai a una "
             "persona.")]),
    lv("The big top", "Stage finale: three clowns, two boss zombies and contortionist squads, 20 % tougher.",
       "background_10", (110, 330), (2400, 3800), [(CT, 6), (WZ, 8), (NU, 4)], 4500,
       [("booth.png", 60, 370), ("hayBale.png", 420, 140), ("crate.png", 700, 250)],
       bosses=[(CL, 200, 6000), (CT, 166, 12000), (CT, 280, 12800), (CT, 210, 13600), (BZ, 276, 30000),
               (CL, 166, 45000), (CT, 300, 55000), (CT, 112, 55800), (CT, 222, 56600), (BZ, 180, 70000),
               (CL, 280, 85000)],
       health=1.2,
       say=[("The ringmaster's grand finale: clowns, giants and every contortionist left in the tent, all of "
             "them tougher than before.",
             "El gran final del maestro de ceremonias: payasos, gigantes y todos los contorsionistas que "
             "quedan en la carpa, y todos más duros que antes.",
             "El gran final del mestre de cerimònies: pallassos, gegants i tots els contorsionistes que queden "
             "a la carpa, i tots més durs que abans."),
            ("Under the stage there's a shaft going down, deep into the earth. Whatever is behind all this is "
             "down there.",
             "Bajo el escenario hay un pozo que baja hasta las entrañas de la tierra. Lo que hay detrás de "
             "todo esto está ahí abajo.",
             "Sota l'escenari hi ha un pou que baixa fins a les entranyes de la terra. El que hi ha darrere de "
             "tot això és allà baix.")]),
]

# ---------------------------------------------------------------------------
# Stage 4: hell. Demons and everything else; health, damage and size factors.
# ---------------------------------------------------------------------------
HELL = [
    lv("Descent", "First demon (1000 health, kills on arrival); every creature 20 % tougher from here on.",
       "background_13", (110, 330), (1650, 2600), [(DM, 1), (WZ, 14), (SK, 6), (WW, 4)], 3000,
       [("rock1.png", 60, 350), ("bones.png", 380, 150), ("skullPile.png", 640, 260),
        ("brazier.png", 860, 130)],
       health=1.2,
       say=[("So this is where they all come from. Everything down here is tougher than up there.",
             "Así que de aquí salen todos. Aquí abajo todo es más duro que allá arriba.",
             "Així que tots surten d'aquí. Aquí baix tot és més dur que allà dalt."),
            ("That is a demon. It takes an age to bring down, and if it reaches me, I'm finished.",
             "Eso es un demonio. Cuesta una eternidad derribarlo y, si llega hasta mí, estoy acabado.",
             "Això és un dimoni. Costa una eternitat abatre'l i, si arriba fins a mi, estic acabat.")]),
    lv("Giants of hell", "First size factor: creatures 30 % bigger, easier to hit but hiding those behind.",
       "background_13", (110, 320), (1100, 1750), [(WZ, 14), (NU, 6), (DF, 3), (SK, 4)], 3100,
       [("rock2.png", 120, 250), ("spikes.png", 420, 140), ("rock1.png", 700, 360)],
       health=1.2, scale=1.3,
       say=[("They grow bigger down here. Easier to hit, but they hide whatever is walking behind them.",
             "Aquí abajo crecen más. Son más fáciles de acertar, pero tapan lo que camina detrás de ellos.",
             "Aquí baix creixen més. Són més fàcils d'encertar, però tapen el que camina darrere seu.")]),
    lv("Brimstone", "First damage factor: each creature that gets through hurts half as much again.",
       "background_14", (110, 300), (400, 650), [(WW, 8), (WZ, 14), (CT, 6), (SK, 4)], 3200,
       [("chainPost.png", 80, 360), ("bones.png", 340, 220), ("skullPile.png", 600, 140),
        ("chainPost.png", 880, 360)],
       health=1.2, damage=1.5,
       say=[("Down here every bite hurts half as much again. I can't afford to let many of them through.",
             "Aquí abajo cada mordisco duele un cincuenta por ciento más. No puedo permitirme dejar "
             "pasar a muchos.",
             "Aquí baix cada mossegada fa un cinquanta per cent més de mal. No em puc permetre "
             "deixar-ne passar gaires.")]),
    lv("Cathedral of flesh", "Three crucifixes with their bodies; a demon among the crowd.",
       "background_15", (110, 320), (2100, 3200), [(DM, 1), (NU, 8), (WZ, 12), (DF, 4), (CT, 4)], 3300,
       [("crucifix.png", 60, 330), ("crucifix.png", 420, 350), ("crucifix.png", 760, 330),
        ("bones.png", 300, 150)],
       health=1.3,
       say=[("A cathedral with bodies on every cross, and they are still moving. Hell keeps its trophies.",
             "Una catedral con cuerpos en cada cruz, y todavía se mueven. El infierno guarda sus trofeos.",
             "Una catedral amb cossos a cada creu, i encara es mouen. L'infern guarda els seus trofeus.")]),
    lv("Lake of fire", "Survival in hell: 90 seconds, a demon may join the stream.",
       "background_13", (110, 330), (1200, 2000),
       [(WZ, 30), (WW, 15), (NU, 15), (CT, 15), (SK, 8), (DM, 1)], 3400,
       [("rock1.png", 40, 200), ("brazier.png", 380, 370), ("spikes.png", 560, 140),
        ("skullPile.png", 820, 30)],
       timer=90, health=1.3),
    lv("Eternal night", "Darkness with two demons: braziers frame the field.",
       "background_16", (110, 330), (2000, 3100), [(DM, 2), (WZ, 12), (CT, 8), (NU, 6)], 3500,
       [("brazier.png", 100, 300), ("rock2.png", 420, 170), ("brazier.png", 700, 300), ("bones.png", 560, 40)],
       dark=True, health=1.3),
    lv("Rune of the damned", "The rune in hell, with tougher and harder-hitting creatures.",
       "background_14", (100, 300), (2000, 3100), [(DM, 1), (CT, 8), (NU, 8), (WZ, 10), (SK, 4)], 3600,
       [("chainPost.png", 60, 340), ("skullPile.png", 300, 160), ("bones.png", 560, 270),
        ("chainPost.png", 880, 330)],
       rune=True, health=1.3, damage=1.5),
    lv("Sulphur", "Poison and blood together, two demons.",
       "background_15", (110, 320), (2000, 3100), [(DM, 2), (DF, 4), (NU, 8), (WZ, 10), (CT, 4)], 3700,
       [("rock2.png", 150, 200), ("bones.png", 450, 130), ("crucifix.png", 700, 340)],
       poison=True, blood=True, health=1.4,
       say=[("The sulphur burns my eyes and turns my aim around, and there's blood everywhere. Shake, breathe, "
             "aim in reverse.",
             "El azufre me quema los ojos y me invierte la puntería, y hay sangre por todas partes. Agita, "
             "respira, apunta al revés.",
             "El sofre em crema els ulls i m'inverteix la punteria, i hi ha sang per tot arreu. Sacseja, "
             "respira, apunta al revés.")]),
    lv("Infernal conga", "Conga in hell: bigger, tougher zombies in one line.",
       "background_13", (200, 200), (450, 450), [(WZ, 60)], 3600,
       [("rock1.png", 80, 360), ("brazier.png", 500, 330), ("bones.png", 760, 40)],
       fixed=True, health=2.5, scale=1.2,
       say=[("Even down here they dance. Bigger and tougher this time, but still in step with the music.",
             "Hasta aquí abajo bailan. Esta vez son más grandes y más duros, pero siguen al compás de la "
             "música.",
             "Fins i tot aquí baix ballen. Aquesta vegada són més grossos i més durs, però segueixen el compàs "
             "de la música.")]),
    lv("Twin demons", "Mid-stage boss: two demons with a boss zombie between them.",
       "background_16", (110, 320), (2600, 4000), [(WZ, 10), (CT, 5), (NU, 5)], 6000,
       [("brazier.png", 60, 330), ("bones.png", 600, 140), ("skullPile.png", 420, 360),
        ("brazier.png", 860, 330)],
       bosses=[(DM, 180, 10000), (BZ, 260, 25000), (DM, 122, 40000)],
       health=1.3,
       say=[("Two demons, and a giant walking between them. Save the heavy weapons for them.",
             "Dos demonios y un gigante caminando entre ellos. Guarda las armas pesadas para ellos.",
             "Dos dimonis i un gegant caminant entre ells. Guarda les armes pesants per a ells.")]),
    lv("Cocoon pit", "Three chrysalises in hell among two demons.",
       "background_15", (110, 320), (2700, 3900), [(DM, 2), (CT, 8), (NU, 8), (DF, 4), (WZ, 8)], 3800,
       [("chainPost.png", 40, 340), ("crisalida.png", 200, 250), ("crisalida.png", 480, 150),
        ("crisalida.png", 760, 280), ("bones.png", 820, 120)],
       health=1.0,
       say=[("Cocoons, even here. Somebody is still alive inside them, so the same rule applies: not one stray "
             "bullet.",
             "Crisálidas, incluso aquí. Dentro sigue habiendo alguien vivo, así que la regla es la misma: ni una "
             "bala perdida.",
             "Crisàl·lides, fins i tot aquí. A dins hi continua havent algú viu, així que la norma és la mateixa: "
             "ni una bala perduda.")]),
    lv("Lost souls", "Humans in hell: survivors looking for the way out.",
       "background_14", (110, 300), (800, 1250), [(HU, 10), (DM, 1), (WZ, 12), (CT, 8), (NU, 6), (SK, 4)],
       3900,
       [("rock1.png", 80, 240), ("bones.png", 380, 140), ("skullPile.png", 640, 370),
        ("chainPost.png", 880, 360)],
       health=1.4,
       say=[("Other survivors came down here looking for a way out. Don't shoot them: they may still find it.",
             "Otros supervivientes han bajado buscando una salida. No les dispares: puede que todavía la "
             "encuentren.",
             "Altres supervivents han baixat buscant una sortida. No els disparis: potser encara la troben.")]),
    lv("Inferno", "The longest survival: 100 seconds of everything, tougher and harder-hitting.",
       "background_16", (110, 330), (1500, 2300),
       [(WZ, 30), (CT, 20), (NU, 15), (WW, 10), (SK, 10), (DF, 5), (DM, 1)], 4300,
       [("brazier.png", 140, 350), ("spikes.png", 360, 200), ("rock2.png", 640, 130),
        ("brazier.png", 840, 350)],
       timer=100, health=1.4, damage=1.5),
    lv("Blind and burning", "Darkness and poison with two demons.",
       "background_15", (110, 320), (2000, 3100), [(DM, 2), (NU, 10), (CT, 8), (WZ, 10)], 4300,
       [("crucifix.png", 100, 340), ("skullPile.png", 460, 200), ("rock1.png", 740, 130)],
       dark=True, poison=True, health=1.7,
       say=[("No light and poison in the air: the worst of both. Torch on, pad reversed, and patience.",
             "Sin luz y con veneno en el aire: lo peor de las dos cosas. Linterna encendida, mando al revés y "
             "paciencia.",
             "Sense llum i amb verí a l'aire: el pitjor de les dues coses. Llanterna encesa, comandament al "
             "revés i paciència.")]),
    lv("Imps", "Size factor below one: a fast swarm of small targets.",
       "background_14", (110, 300), (200, 300), [(WZ, 83), (WW, 18), (CT, 13), (NU, 14)], 4500,
       [("bones.png", 100, 200), ("chainPost.png", 400, 340), ("spikes.png", 620, 150),
        ("bones.png", 820, 40)],
       health=4.0, damage=2.0, scale=0.75,
       say=[("A swarm of small ones. They are harder to hit, so take your time aiming, but not too much.",
             "Un enjambre de pequeños. Cuesta más acertarles, así que apunta con calma, pero no demasiada.",
             "Un eixam de petits. Costa més d'encertar-los, així que apunta amb calma, però no gaire.")]),
    lv("Blood rune", "Blood and the rune together, two demons.",
       "background_13", (100, 330), (2400, 3500), [(DM, 2), (CT, 5), (NU, 8), (WZ, 12), (DF, 3)], 4600,
       [("rock1.png", 60, 370), ("spikes.png", 360, 180), ("skullPile.png", 680, 280),
        ("bones.png", 820, 110)],
       blood=True, rune=True, health=1.8, damage=1.5),
    lv("Pandemonium", "Every kind of creature in one normal level, a little bigger.",
       "background_16", (110, 320), (2800, 4200),
       [(DM, 3), (CL, 1), (BZ, 1), (CT, 3), (NU, 6), (DF, 3), (SK, 4), (WZ, 14), (WW, 6)], 5000,
       [("brazier.png", 100, 350), ("bones.png", 500, 160)],
       health=1.45, damage=1.5, scale=1.1,
       say=[("Everything I have fought so far, all at once. Hell has opened its doors.",
             "Todo contra lo que he luchado hasta ahora, todo a la vez. El infierno ha abierto sus puertas.",
             "Tot allò contra què he lluitat fins ara, tot alhora. L'infern ha obert les portes.")]),
    lv("Gates of hell", "Darkness, four demons and two clowns: the hardest normal level of the game.",
       "background_14", (110, 300), (2300, 3600), [(DM, 4), (CL, 2), (CT, 3), (NU, 6), (WZ, 14)], 5200,
       [("chainPost.png", 60, 340), ("skullPile.png", 420, 150), ("chainPost.png", 880, 340)],
       dark=True, health=1.3, damage=1.5),
    lv("Last survivors", "Humans and chrysalises under blood, with three demons.",
       "background_15", (110, 320), (2400, 3700), [(HU, 12), (DM, 3), (CT, 3), (NU, 6), (DF, 3), (WZ, 14)],
       5400,
       [("crucifix.png", 40, 340), ("bones.png", 480, 110), ("crisalida.png", 260, 180),
        ("crisalida.png", 700, 260)],
       blood=True, health=1.5,
       say=[("The last people still alive down here, and cocoons among them. Keep a cool head: one mistake and "
             "it's over.",
             "Los últimos que siguen vivos aquí abajo, y crisálidas entre ellos. Cabeza fría: un error y se "
             "acabó.",
             "Els últims que continuen vius aquí baix, i crisàl·lides entre ells. Sang freda: un error i s'ha "
             "acabat.")]),
    lv("The throne", "Grand finale: four demons, three boss zombies and two clowns over nearly three minutes.",
       "background_16", (110, 320), (2200, 3200), [(CT, 6), (NU, 6), (WZ, 10), (SK, 3)], 10000,
       [("brazier.png", 40, 330), ("skullPile.png", 360, 370), ("spikes.png", 600, 130),
        ("brazier.png", 880, 330)],
       bosses=[(BZ, 220, 5000), (DM, 160, 20000), (CL, 260, 40000), (BZ, 156, 60000), (DM, 280, 80000),
               (CL, 180, 100000), (BZ, 240, 120000), (DM, 111, 140000), (DM, 250, 165000)],
       health=1.3, damage=1.5, scale=1.1,
       say=[("The throne at the bottom of the pit. Everything that crawled out of the ground came from here.",
             "El trono en el fondo del abismo. Todo lo que salió de la tierra vino de aquí.",
             "El tron al fons de l'abisme. Tot el que va sortir de la terra venia d'aquí."),
            ("Four demons guard it, with giants and clowns at their side. Bring them all down and the "
             "nightmare ends.",
             "Lo custodian cuatro demonios, con gigantes y payasos a su lado. Acaba con todos y la pesadilla "
             "terminará.",
             "El custodien quatre dimonis, amb gegants i pallassos al seu costat. Acaba amb tots i el malson "
             "s'acabarà.")]),
]

STAGES = [GRAVEYARD, CITY, CARNIVAL, HELL]

# The purchases the economy is planned around, in the order a player who wins
# every level can afford them: (stage, item, step) with step 0 the purchase
# and 1-3 the upgrades.
PLAN = [
    (0, "Grenade", 0),
    (0, "Rifle", 1),
    (0, "Grenade", 1),
    (1, "Bombardment", 0),
    (1, "Rifle", 2),
    (1, "Missile launcher", 0),
    (2, "Missile launcher", 1),
    (2, "Minigun", 0),
    (3, "Assault rifle", 0),
    (3, "Napalm bomb", 0),
    (3, "Assault rifle", 1),
]
